// What the sprite and background drawing builtins share with each other and with their entries
// for compiled code.
#pragma once

#include <cstdint>

#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Colour.h"

class CGameInstance;

// The colour the short forms draw with: white, which leaves the image's own colours.
constexpr uint32_t kGraphicWhite = 0xFFFFFF;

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
