#include "Code/Code_ErrorDialog.h"

#include <SDL.h>

#include <cstdio>

#include "Base/SDL/Base_MessageBoxChildSDL.h"
#include "Base/SDL/Base_MessageBoxDisplaySDL.h"
#include "Code/Code_Stop.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_ShownText.h"
#include "Script/Script_Host.h"

namespace {

constexpr int kButtonIgnore = 0;
constexpr int kButtonAbort = 1;
constexpr int kButtonCopy = 2;
constexpr int kButtonClosed = kMessageBoxClosed;

// Whether the frame loop ran when the box opened: closing the window then ends the wait.
bool s_loopRan = false;

constexpr Uint32 kSettleMilliseconds = 100;
constexpr int kSettlePauses = 2;

// The dialog text keeps the "\r\n" line breaks the debugger expects; a box, the clipboard and a
// terminal here want plain line feeds.
std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r')
            out += c;
    }
    return out;
}

// Lets the window finish what it was doing (a switch out of full screen) before the box opens.
void SettleWindow()
{
    for (int i = 0; i < kSettlePauses; ++i) {
        SDL_Delay(kSettleMilliseconds);
        Support_PumpMessages();
    }
}

// While the box is up the window keeps its messages pumped; the system's request to end the
// runner, or the window's close while the game runs, ends the wait.
bool KeepWaiting()
{
    Support_PumpMessages();
    return !Code_StopSignalled() && !(s_loopRan && !g_ScriptGameEnd->isRunning());
}

// Shows the box once, in a child process so that the runner stays responsive.
ModalHelperOutcome ShowErrorBox(const std::string& text, bool ignorable, int* pressed)
{
    SDL_MessageBoxButtonData buttons[3]{};
    int count = 0;
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                            (ignorable ? 0u : static_cast<Uint32>(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)),
                        kButtonAbort, "Abort"};
    if (ignorable)
        buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonIgnore, "Ignore"};
    buttons[count++] = {0, kButtonCopy, "Copy"};

    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = "Code Error...";
    box.message = text.c_str();
    box.numbuttons = count;
    box.buttons = buttons;
    *pressed = kButtonClosed;
    s_loopRan = g_ScriptGameEnd->isRunning();
    return MessageBox_ShowInHelper(box, pressed, KeepWaiting);
}

}  // namespace

bool ErrorDialog_Run(const ErrorFormRecord& form)
{
    const std::string text = WithLineFeeds(form.text);
    {
        const CMessageBoxDisplay display;
        if (display.CanShow()) {
            SettleWindow();
            int pressed = kButtonClosed;
            for (;;) {
                const ModalHelperOutcome outcome = ShowErrorBox(text, form.ignorable, &pressed);
                if (outcome == MODAL_HELPER_FAILED)
                    break;
                // The runner is asked to end: the game ends as with Abort.
                if (outcome == MODAL_HELPER_ENDED)
                    return true;
                if (pressed != kButtonCopy)
                    return pressed == kButtonAbort || (pressed == kButtonClosed && !form.ignorable);
                if (!text.empty())
                    SDL_SetClipboardText(text.c_str());
            }
        }
    }
    // No screen to ask on: the text is kept on the standard error and the game ends. The game's
    // own words in it (its message, values, code lines) came out as written on the console's one
    // route for them already; here they are shown escaped, as a message box's line is.
    std::fprintf(stderr, "%s\n", Support_ShownLines(text).c_str());
    std::fflush(stderr);
    return true;
}
