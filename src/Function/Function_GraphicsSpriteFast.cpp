// Entries of compiled game code for "draw_self" and "draw_sprite_ext".
#include <cmath>

#include "Function/Function_GraphicsFast.h"
#include "Function/Function_GraphicsSprite.h"
#include "Object/Instance_Main.h"
#include "Graphics/Graphics_Interface.h"

// Draws sprites for callers that pass typed arguments: one entry hands the whole instance on, the
// other looks the sprite up by id and draws nothing when there is none.
void Fast_DrawSelf(CGameInstance* instance)
{
    Graphic_DrawSelf(instance);
}

void Fast_DrawSpriteExt(CGameInstance* instance, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                        float yscale, float angle, int32_t colour, float alpha)
{
    CSprite* drawn = Sprite_Get(sprite);
    if (drawn == nullptr)
        return;
    // A negative subimage means the instance's current frame, cut toward zero: 2.9 draws frame 2.
    // Without an instance the negative number goes on unchanged.
    if (subimage < 0 && instance != nullptr)
        subimage = Function_RoundInt32(std::trunc(instance->i_imageindex));
    drawn->DrawExt(subimage, x, y, xscale, yscale, angle, static_cast<uint32_t>(colour), alpha);
}
