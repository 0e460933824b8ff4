// What the surface, save and texture builtins share.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

// True when a surface has the id; otherwise reports "Trying to use non-existing surface.".
bool Graphic_SurfaceExists(int32_t id);
// The result becomes a texture value (kind 6) holding the handle; -1 stays the real -1.
void Graphic_SetTextureResult(ScriptValue* result, int64_t handle);
