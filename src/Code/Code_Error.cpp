#include "Code/Code_Error.h"

#include <cstdarg>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_ErrorDialog.h"
#include "Code/Code_ErrorText.h"
#include "Code/Code_Stop.h"
#include "Base/Base_CommandLineOptions.h"
#include "Support/Support_MessagePump.h"
#include "Services/Debug.h"
#include "Script/Script_Host.h"

bool g_WatchEvaluating = false;
bool g_WatchError = false;
bool g_WatchHoldsErrors = false;

namespace {

std::string g_watchErrorMessage;

struct ShownErrorState {
    std::string lastShown;
    bool occurred = false;
    bool quitting = false;
};

ShownErrorState g_shown;

// Asks the user when errors are displayed; answers whether the error ends the game.
bool ErrorEndsGame(const char* text, bool fatal)
{
    if (!g_Options.showErrors)
        return fatal;
    if (fatal) {
        Error_ShowDialog(text, false);
        return true;
    }
    return Error_ShowDialog(text, true);
}

}  // namespace

void Error_Show(const char* shownText, bool fatal)
{
    // A copy: the caller may hand in a text that this call replaces (error_last).
    const std::string copy = shownText != nullptr ? shownText : "";
    const char* text = shownText != nullptr ? copy.c_str() : nullptr;
    if (g_ScriptGameEnd->abortOnAllErrors())
        fatal = true;

    // Once the game is ending nobody is asked again, but every error is still told.
    if (!g_shown.quitting) {
        g_ScriptGameEnd->leaveFullscreen();
        if (DebugForm_Exists())
            DebugForm::Update();
        fatal = ErrorEndsGame(text, fatal);
        g_ScriptGameEnd->clearInput();
    }

    Error_SetLastShown(text);
    if (!g_WatchEvaluating)
        OutputConsole.OutputGameText("ERROR!!! :: %s\n", copy.c_str());
    g_shown.occurred = true;

    if (fatal && !g_shown.quitting) {
        // The code that raised the error stops; the frame loop then ends the game in order.
        g_shown.quitting = true;
        g_ScriptGameEnd->requestEnd();
        Code_RequestStop(CODE_STOP_ERROR);
        Support_PostQuit();
    }
}

void Error_RaiseWatchError(const char* message)
{
    if (!g_WatchError)
        g_watchErrorMessage = message != nullptr ? message : "";
    g_WatchError = true;
}

const char* Error_WatchErrorMessage()
{
    return g_WatchError ? g_watchErrorMessage.c_str() : "";
}

void Error_RuntimeFatal(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = Error_FormatTextV(format, args);
    va_end(args);
    if (g_WatchEvaluating) {
        Error_RaiseWatchError(text.c_str());
        return;
    }
    Error_ShowAction(text.c_str(), true);
}

void Error_RuntimeFatalText(const char* message)
{
    Error_RuntimeFatal("%s", message);
}

bool Error_Occurred()
{
    return g_shown.occurred;
}

void Error_SetOccurred(bool occurred)
{
    g_shown.occurred = occurred;
}

const char* Error_GetLastShown()
{
    return g_shown.lastShown.c_str();
}

void Error_SetLastShown(const char* text)
{
    if (text != nullptr)
        g_shown.lastShown = text;
    else
        g_shown.lastShown.clear();
}

bool Error_IsQuitting()
{
    return g_shown.quitting;
}

void Error_ResetState()
{
    g_shown = ShownErrorState();
    Code_ClearStop();
    Error_ClearFlag();
    Error_SetLastText(nullptr);
    g_WatchEvaluating = false;
    g_WatchError = false;
    g_WatchHoldsErrors = false;
}
