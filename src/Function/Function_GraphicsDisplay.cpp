// The display builtins: the desktop mode, mode changes, the next reset's multisampling and vertical
// sync, and the desktop mouse. A desktop mode is only changed while the game is full screen (the
// mode the full-screen window presents in); a windowed game's request is refused, since this
// platform leaves the desktop as it is.
#include "Code/Code_Operator.h"
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/Graphics_Display.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// A mode change answers whether it was made; the display is reset with the settings in force
// either way.
template <typename Change> void ChangeMode(ScriptValue* result, Change change)
{
    const bool accepted = GR_Window_GetFullscreen() && change();
    GR_ResetDisplay();
    Function_SetReal(result, accepted ? 1 : 0);
}

}  // namespace

void F_DisplayGetWidth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Display_GetWidth());
}

void F_DisplayGetHeight(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Display_GetHeight());
}

void F_DisplayGetColordepth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Display_GetColourDepth());
}

void F_DisplayGetFrequency(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Display_GetFrequency());
}

void F_DisplayGetOrientation(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, 0);
}

void F_DisplaySetSize(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t width = Graphic_Int(args, 0);
    const int32_t height = Graphic_Int(args, 1);
    ChangeMode(result, [=] { return Display_SetSize(width, height); });
}

void F_DisplaySetColordepth(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t depth = Graphic_Int(args, 0);
    ChangeMode(result, [=] { return Display_SetColourDepth(depth); });
}

void F_DisplaySetFrequency(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t frequency = Graphic_Int(args, 0);
    ChangeMode(result, [=] { return Display_SetFrequency(frequency); });
}

void F_DisplaySetAll(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t width = Graphic_Int(args, 0);
    const int32_t height = Graphic_Int(args, 1);
    const int32_t frequency = Graphic_Int(args, 2);
    const int32_t depth = Graphic_Int(args, 3);
    ChangeMode(result, [=] { return Display_SetAll(width, height, frequency, depth); });
}

void F_DisplayTestAll(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const bool exists =
        Display_TestAll(Graphic_Int(args, 0), Graphic_Int(args, 1), Graphic_Int(args, 2), Graphic_Int(args, 3));
    Function_SetReal(result, exists ? 1 : 0);
}

// Multisampling (2, 4, 8 or 16 samples, from the low byte of the truncated level) and vertical sync
// take effect at the reset the next frame makes.
void F_DisplayReset(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t level = Code_TruncateToInt32(Function_Real(args, 0)) & 0xFF;
    const bool vsync = Code_TruncateToInt32(Function_Real(args, 1)) > 0;
    Display_SetAntialiasing(level);
    Display_SetVsync(vsync);
    GR_DisplayResetRequest = 1;
}

void F_DisplayMouseGetX(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Display_MouseGetX());
}

void F_DisplayMouseGetY(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, Display_MouseGetY());
}

void F_DisplayMouseSet(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Display_MouseSet(Graphic_Int(args, 0), Graphic_Int(args, 1));
}
