// What the sprite and background drawing builtins share with each other and with their entries
// for compiled code.
#pragma once

#include <cstdint>

#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Colour.h"

class CGameInstance;

// A colour argument (rounded) as the drawing layer's 0x00BBGGRR word.
inline uint32_t Graphic_Colour(const ScriptValue* args, int32_t i)
{
    return static_cast<uint32_t>(Graphic_Int(args, i));
}

// The current draw alpha, which the short forms draw with.
inline float Graphic_DrawAlpha()
{
    return static_cast<float>(GR_GetAlpha());
}

// The area the tiled forms cover: the current room; before the first room, the render area.
void Graphic_TiledArea(float* width, float* height);

// "draw_self" for an instance: its sprite's frame floor(image index) with its own position,
// scales, angle, blend and alpha, the instance published as the instance being drawn meanwhile.
// Without a sprite (or instance) it draws nothing and reports "Trying to draw non-existing
// sprite.".
void Graphic_DrawSelf(CGameInstance* instance);
