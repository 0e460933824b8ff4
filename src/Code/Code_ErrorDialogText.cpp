/*
 * Lays an error text out for the dialog and routes it either to the connected remote debugger,
 * where the game pauses, or to the platform's modal box, whose answer decides whether the game
 * ends.
 */
#include "Code/Code_ErrorDialog.h"

#include "Code/Code_Error.h"

#include "Base/Base_DebugOutput.h"
#include "Services/Debug.h"
#include "Script/Script_Host.h"

namespace {

constexpr int kDialogRuleLength = 43;
constexpr int kTabWidth = 7;

ErrorFormRecord g_form;

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

std::string Error_DialogText(const char* text)
{
    std::string out = "\r\n" + std::string(kDialogRuleLength, '_') + "\r\n";
    if (text == nullptr)
        return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (IsLineBreak(*p)) {
            out += "\r\n";
            // Takes a pair such as "\r\n" as one break; three line feeds in a row give two.
            // Reading p[1] stays in bounds because the terminating zero follows at the latest.
            if (IsLineBreak(p[1]))
                ++p;
        } else if (*p == '\t') {
            out.append(kTabWidth, ' ');
        } else {
            out += *p;
        }
    }
    return out;
}

void Error_CreateForm()
{
    g_form = ErrorFormRecord();
}

bool Error_ShowDialog(const char* text, bool ignorable)
{
    g_ScriptGameEnd->leaveFullscreen();
    g_form.text = Error_DialogText(text);
    g_form.ignorable = ignorable;

    if (Debug_IsConnected()) {
        Debug_SetLastError(g_form.text.c_str());
        Debug_PausedLoop();
        // Withdraws the pending error once the paused loop has returned.
        Debug_SetLastError(nullptr);
        return false;
    }
    const bool abort = ErrorDialog_Run(g_form);
    g_form = ErrorFormRecord();
    return abort;
}
