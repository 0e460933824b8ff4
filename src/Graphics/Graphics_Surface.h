// Surfaces: off-screen render targets with script ids, the surface target stack and the surface
// drawing calls, beyond what Graphics/Graphics_Interface.h declares. Main thread only.
#pragma once

#include "Graphics/Graphics_Interface.h"

#include <cstdint>

struct D3DTexture;

// A surface owns its render-target texture slot of the texture table (-1 when none); `texture`
// is that slot's device texture.
struct SurfaceRecord {
    int32_t id = -1;
    int32_t slot = -1;
    D3DTexture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// The error raised when a ninth target is set without a reset.
inline constexpr const char* kSurfaceStackFullError =
    "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().";

// A render-target slot of the texture table exactly width x height, with its device texture;
// -1 (nothing kept, *texture nullptr) when the size is not positive or the device refuses it.
int32_t GR_Surface_CreateTargetSlot(int32_t width, int32_t height, D3DTexture** texture);

// Where the search for a new surface's id starts; the ids run from 0 to INT32_MAX, then from 0
// again, passing over those in use. The setter is for tests (a value below 0 starts at 0).
int32_t GR_Surface_GetNextId();
void GR_Surface_SetNextId(int32_t id);
SurfaceRecord* GR_Surface_Find(int32_t id);
int32_t GR_Surface_GetWidth(int32_t id);
int32_t GR_Surface_GetHeight(int32_t id);
// The device texture of a surface; nullptr for an unknown id or a surface without one.
D3DTexture* GR_Surface_GetDeviceTexture(int32_t id);
// Resets the target when the surface is bound anywhere and frees its texture; the record stays.
SurfaceRecord* GR_Surface_Release(int32_t id);
// Frees a surface; the application surface only with `force`. False for an unknown id.
bool GR_Surface_Free(int32_t id, bool force);
// Frees every surface; the application surface is gone too (display reset, shutdown).
void GR_Surface_FreeAll();
// Frees every surface the game made, keeping the application surface (game end and restart).
// Ids go on growing: a freed id is given out again only once the ids came round past INT32_MAX.
void GR_Surface_FreeGameSurfaces();
bool GR_Surface_SetTarget(int32_t id);
// The surface bound at target index 0..3, -1 for the screen or an index out of range.
int32_t GR_Surface_GetTarget(int32_t index);
// Forgets every saved target entry (the device dropped its levels at a scene's end); the screen
// is the target again.
void GR_Surface_DropTargets();
// Whether sprites skip their view culling (a surface target or a free projection is set).
extern uint8_t GR_ViewCullingOff;

// Drawing; nothing for an unknown id. Angles in degrees, colours 0x00BBGGRR.
void GR_Surface_Draw(int32_t id, float x, float y);
void GR_Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                        float alpha);
void GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, uint32_t colour, float alpha);
// Tiled over the area (left, top, width, height) horizontally and/or vertically.
void GR_Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                          float left, float top, float width, float height, uint32_t colour, float alpha);
// Puts the surface at (0, 0) of the current target as a copy of its pixels, when drawing it there
// unscaled, untinted and opaque would give exactly those (GLDevice_CopyOntoTarget says when);
// false, having done nothing, otherwise.
bool GR_Surface_CopyOntoTarget(int32_t id);
// The same by texture slot (of either surface table); nothing for a slot below 0. The stretched
// form scales from the surface's size.
void GR_SurfaceSlot_Draw(int32_t slot, float x, float y);
void GR_SurfaceSlot_DrawExt(int32_t slot, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                            float alpha);
void GR_SurfaceSlot_DrawStretched(int32_t slot, int32_t surfaceWidth, int32_t surfaceHeight, float x, float y,
                                  float width, float height, uint32_t colour, float alpha);
void GR_SurfaceSlot_DrawPart(int32_t slot, float left, float top, float width, float height, float x, float y,
                             float xscale, float yscale, uint32_t colour, float alpha);
void GR_SurfaceSlot_DrawGeneral(int32_t slot, float left, float top, float width, float height, float x, float y,
                                float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                                uint32_t colour3, uint32_t colour4, float alpha);
void GR_SurfaceSlot_DrawTiled(int32_t slot, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                              float left, float top, float width, float height, uint32_t colour, float alpha);
// A new 32-bit pixel block (0xAARRGGBB, freed with MemoryManager::Free) of the rectangle, or
// nullptr without a device, for an unknown surface or when nothing can be read.
uint32_t* GR_Surface_GrabRect(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
