// Clearing the render target and reading back its pixels at room positions.
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"

#include "Graphics/Graphics_Colour.h"
#include "Graphics/Graphics_Frame.h"
#include "Graphics/Graphics_Window.h"
#include "Room/Room_Draw.h"

namespace {

// The target pixel under a room point, 0xAABBGGRR: the point goes through the view being drawn
// when that view's mapping is in use, else it is the pixel position itself.
uint32_t PixelAt(const ScriptValue* args)
{
    int32_t x = 0;
    int32_t y = 0;
    GR_Window_RoomToWindow(Room_GetCurrentView(), Graphic_Float(args, 0), Graphic_Float(args, 1), &x, &y);
    return GR_GetPixel(x, y);
}

}  // namespace

// Opaque: the drawing layer's plain clear leaves the alpha at 0, so the clear with alpha is used.
void F_DrawClear(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawClearAlpha(Graphic_Colour(args, 0), 1.0);
}

void F_DrawClearAlpha(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_DrawClearAlpha(Graphic_Colour(args, 0), Graphic_Float(args, 1));
}

void F_DrawGetpixelExt(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, PixelAt(args));
}

void F_DrawGetpixel(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, PixelAt(args) & 0xFFFFFF);
}
