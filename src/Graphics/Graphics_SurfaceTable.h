// The natively built game's surface table: surfaces as records in one array indexed by id (freed
// ids are given out again, lowest first), four target slots without a stack, and one saved copy of
// the viewport and view projection taken when a surface first becomes the target. The surface
// builtins use it in compiled mode; the runner uses Graphics/Graphics_Surface.h. Main thread only.
#pragma once

#include <cstdint>

struct D3DTexture;

// Whether the surface builtins use this table (a compiled program is installed).
bool SurfaceTable_Selected();

// A new surface: the first free record, else a new one at the end; -1 when the render-target
// texture cannot be made (the record stays free).
int32_t SurfaceTable_Create(int32_t width, int32_t height);
bool SurfaceTable_Exists(int32_t id);
// The field of a surface in use; -1 for any other id. The texture is a texture-table slot.
int32_t SurfaceTable_GetWidth(int32_t id);
int32_t SurfaceTable_GetHeight(int32_t id);
int32_t SurfaceTable_GetTexture(int32_t id);
// The device texture of a surface in use, nullptr otherwise.
D3DTexture* SurfaceTable_GetDeviceTexture(int32_t id);
// The pixel at (x, y) as 0xAARRGGBB; 0 outside the surface or when it cannot be read.
uint32_t SurfaceTable_GetPixel(int32_t id, int32_t x, int32_t y);
// Gives a surface in use a new texture of the new size (resetting the target first when it is
// one); false for other ids, and when the texture cannot be made (the record is then free).
bool SurfaceTable_Resize(int32_t id, int32_t width, int32_t height);
// Makes the surface render target number `slot` (0..3); true at once when the slot holds it.
bool SurfaceTable_SetTarget(int32_t slot, int32_t id);
// The screen is the target again, with the viewport and projection saved by the first set.
// False without a device or when no surface is a target.
bool SurfaceTable_ResetTarget();
// The surface in a target slot; -1 for none or a slot out of range.
int32_t SurfaceTable_GetTarget(int32_t slot);
// Frees a surface in use (resetting the target first when it is one); nothing for other ids.
void SurfaceTable_Free(int32_t id);
// Frees every surface and forgets every record (display reset, shutdown).
void SurfaceTable_FreeAll();
// Records in the table, free ones included.
int32_t SurfaceTable_Count();
