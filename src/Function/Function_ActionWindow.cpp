// The CD, cursor, web page, full-screen, snapshot and effect actions: each hands its settings to
// the operation the matching builtin uses.
#include "Code/Code_Error.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionScore.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Window.h"
#include "Option/Option_Main.h"
#include "Particle/Particle_Effect.h"
#include "Run/Run_Commands.h"
#include "Run/Run_State.h"
#include "Support/Support_CDAudio.h"
#include "Support/Support_Shell.h"

namespace {

constexpr int32_t kActionArrowCursor = 0;
constexpr int32_t kActionNoCursor = -1;

// The text of argument i; "" for a number, which names no address or file.
const char* ActionTextArg(const ScriptValue* args, int32_t i)
{
    const char* text = Function_TextOf(&args[i]);
    return text != nullptr ? text : "";
}

}  // namespace

void Fast_ActionFullscreen(int32_t mode)
{
    switch (mode) {
    case 1:
        GR_Window_SetFullscreen(false);
        break;
    case 2:
        GR_Window_SetFullscreen(true);
        break;
    default:
        GR_Window_SetFullscreen(!GR_Window_GetFullscreen());
        break;
    }
}

// (first track, last track).
FUNCTION_BUILTIN(F_ActionCdPlay)
{
    CD_Play(Graphic_Int(args, 0), Graphic_Int(args, 1));
}

FUNCTION_BUILTIN(F_ActionCdStop)
{
    CD_Stop();
}

FUNCTION_BUILTIN(F_ActionCdPause)
{
    CD_Pause();
}

FUNCTION_BUILTIN(F_ActionCdResume)
{
    CD_Resume();
}

FUNCTION_BUILTIN(F_ActionCdPresent)
{
    Function_SetFlag(result, CD_Present());
}

FUNCTION_BUILTIN(F_ActionCdPlaying)
{
    Function_SetFlag(result, CD_Playing());
}

// (sprite, show): the sprite drawn as the cursor (cursor_sprite), and the system's arrow shown or
// hidden.
FUNCTION_BUILTIN(F_ActionSetCursor)
{
    g_Run.cursorSprite = Graphic_Int(args, 0);
    const bool show = Graphic_Flag(args, 1);
    g_GameOptions.showCursor = show ? 1 : 0;
    GR_Window_SetCursor(show ? kActionArrowCursor : kActionNoCursor);
}

// (address): handed to the desktop's opener.
FUNCTION_BUILTIN(F_ActionWebpage)
{
    if (!Support_ShellExecute(ActionTextArg(args, 0), nullptr, nullptr))
        Error_ShowAction("Failed to open the webpage.", false);
}

FUNCTION_BUILTIN(F_ActionFullscreen)
{
    Fast_ActionFullscreen(Graphic_Int(args, 0));
}

// (file name): the window's picture as a PNG file in the save folder.
FUNCTION_BUILTIN(F_ActionSnapshot)
{
    Run_SaveScreenshot(ActionTextArg(args, 0));
}

// (kind, x, y, size, colour, where): where 0 below the instances, 1 above.
FUNCTION_BUILTIN(F_ActionEffect)
{
    const ActionPoint at = Action_PointArg(self, args, 1);
    Effect_Create(Function_Real(args, 5) < 0.5, Graphic_Int(args, 0), at.x, at.y, Graphic_Int(args, 3),
                  Graphic_Colour(args, 4));
}
