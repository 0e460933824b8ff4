// The actions that talk to the player: a message, a yes/no question, the game information and a
// video. A '#' in a text starts a new line. Input that happened while a box was open is dropped
// afterwards, so that a key or click that closed it does not act in the game.
#include <cstdio>
#include <string>

#include "Code/Code_Error.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Object/Instance_World.h"
#include "Run/Run_Splash.h"
#include "Support/Support_String.h"

namespace {

// A copy of the text with its '#' line breaks made real ("" for no text).
std::string WithLineBreaks(const char* text)
{
    std::string copy = text != nullptr ? text : "";
    String_HashToNewline(copy.data());
    copy.resize(std::char_traits<char>::length(copy.c_str()));
    return copy;
}

}  // namespace

// A real is shown in exponent form ("2.000000e+00"); an empty text shows nothing, and a value
// of another kind only its type report.
void F_ActionMessage(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Function_SetReal(result, 1);
    std::string text;
    if (args[0].Kind() == VALUE_STRING) {
        text = WithLineBreaks(Function_TextOf(&args[0]));
        if (text.empty())
            return;
    } else if (!Function_IsNumber(&args[0])) {
        Function_Real(args, 0);  // the type report; nothing is shown
        return;
    } else {
        char number[64];
        std::snprintf(number, sizeof number, "%e", Function_Real(args, 0));
        text = number;
    }
    InputQuery_ShowMessage(text.c_str());
    IO_Clear();
}

// No information window is shown; only the input is dropped, as after any box.
void F_ActionShowInfo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    IO_Clear();
}

// Full screen (above 0) is the opposite of in the main window; the settings stay for later splash
// calls.
void F_ActionShowVideo(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    if (!ActionGame_NumbersAt(args, {1, 2}))
        return;
    const bool fullscreen = ActionGame_RoundArg(args, 1) > 0;
    g_SplashSettings.fullscreen = fullscreen ? 1 : 0;
    g_SplashSettings.mainWindow = fullscreen ? 0 : 1;
    const char* file = Function_TextOf(&args[0]);
    if (!Splash_ShowVideo(file != nullptr ? file : "", ActionGame_RoundArg(args, 2) > 0))
        Error_ShowAction("Video file not found (or name too long).", false);
    IO_Clear();
}

void F_ActionIfQuestion(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const std::string text = WithLineBreaks(Function_TextOf(&args[0]));
    Function_SetFlag(result, InputQuery_ShowQuestion("", text.c_str()));
    IO_Clear();
}
