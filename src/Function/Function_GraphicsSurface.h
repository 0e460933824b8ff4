// What the surface, save and texture builtins share.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

struct D3DTexture;

// The surfaces the builtins name: the natively built game's surface table in compiled mode
// (Graphics/Graphics_SurfaceTable.h), the surface module otherwise (Graphics/Graphics_Surface.h).
// Each answers as the module it selects.
bool Graphic_SurfaceKnown(int32_t id);
int32_t Graphic_SurfaceCreate(int32_t width, int32_t height);
bool Graphic_SurfaceResize(int32_t id, int32_t width, int32_t height);
void Graphic_SurfaceFree(int32_t id);
int32_t Graphic_SurfaceWidth(int32_t id);
int32_t Graphic_SurfaceHeight(int32_t id);
// The texture slot; -1 for an unknown id or a surface without a texture.
int32_t Graphic_SurfaceSlot(int32_t id);
D3DTexture* Graphic_SurfaceDeviceTexture(int32_t id);
bool Graphic_SurfaceSetTarget(int32_t index, int32_t id);
bool Graphic_SurfaceResetTarget();
// A new pixel block of the rectangle (see GR_Surface_GrabRect); nullptr without a device.
uint32_t* Graphic_SurfaceGrabRect(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

// True when a surface has the id; otherwise reports "Trying to use non-existing surface.".
bool Graphic_SurfaceExists(int32_t id);
// The result becomes a texture value (kind 6) holding the handle; -1 stays the real -1.
void Graphic_SetTextureResult(ScriptValue* result, int64_t handle);
