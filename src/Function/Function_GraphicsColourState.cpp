// Draw state of scripts: blend factors, the colour write mask, the alpha test and the corner-id
// switch of quads.
#include "Function/Function_Graphics.h"
#include "Function/Function_GraphicsArgs.h"
#include "Function/Function_GraphicsTyped.h"

#include "Code/Code_Error.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics/Graphics_TextureDraw.h"

void F_DrawSetBlendMode(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Goes through the typed entry at the end of this file, so script calls and typed calls set
    // the mode in one place.
    Graphic_DrawSetBlendMode(Graphic_Int(args, 0));
}

void F_DrawSetBlendModeExt(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Takes two blend factors instead of one mode. They are rounded and cast to unsigned with no
    // range check, so a negative factor arrives as a very large number.
    GR_SetBlendModeExt(static_cast<uint32_t>(Graphic_Int(args, 0)), static_cast<uint32_t>(Graphic_Int(args, 1)));
}

void F_DrawSetColorWriteEnable(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // Each of the four switches must be strictly above 0.5. A value of exactly 0.5 turns a channel
    // off here, though Graphic_Flag would read it as true.
    GR_SetColourWriteEnable(Graphic_FlagAbove(args, 0), Graphic_FlagAbove(args, 1), Graphic_FlagAbove(args, 2),
                            Graphic_FlagAbove(args, 3));
}

void F_DrawSetAlphaTest(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    GR_SetAlphaTest(Graphic_FlagAbove(args, 0));
}

void F_DrawSetAlphaTestRefValue(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    // No clamp is applied: -1 arrives as 4294967295. Limiting the reference to a usable range is
    // left to the drawing layer.
    GR_SetAlphaTestRef(static_cast<uint32_t>(Graphic_Int(args, 0)));
}

void F_DrawGetAlphaTest(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    // Written out as 1 or 0 because scripts receive reals. Either answer can be fed back to
    // F_DrawSetAlphaTest, whose threshold lies between them.
    Function_SetReal(result, GR_GetAlphaTest() ? 1 : 0);
}

void F_DrawGetAlphaTestRefValue(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    Function_SetReal(result, GR_GetAlphaTestRef());
}

// Checks its arguments itself and answers -1 whatever happens; any number kind is accepted.
void F_ShaderEnableCornerId(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    // Set before the checks so that both early returns already carry the answer. A successful call
    // also leaves -1, so scripts cannot use the result to tell success from refusal.
    Function_SetReal(result, -1);
    // The count is tested before args[0] is touched, since a call without arguments has no first
    // element to inspect.
    if (argc != 1) {
        Error_ShowAction("draw_enable_corner_id: Illegal argument count", false);
        return;
    }
    // Checking the kind first means a non-number gets this message; Graphic_FlagAbove would
    // otherwise reach the getter's fatal type report.
    if (!Function_IsNumber(&args[0])) {
        Error_ShowAction("draw_enable_corner_id: Illegal argument type", false);
        return;
    }
    GR_SetCornerIds(Graphic_FlagAbove(args, 0));
}

void Graphic_DrawSetBlendMode(int32_t mode)
{
    GR_SetBlendMode(mode);
}
