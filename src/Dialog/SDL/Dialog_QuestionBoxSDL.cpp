/*
 * Shows the system's message and yes/no boxes through a helper, which is given KeepAsking to
 * decide whether the wait goes on. Both box functions record in s_questionLoopRan whether the game
 * loop was running before they start waiting, because KeepAsking compares against it.
 */
#include "Dialog/SDL/Dialog_QuestionBoxSDL.h"

#include <SDL.h>

#include "Base/Base_GraphicsHost.h"
#include "Base/Base_MessageBox.h"
#include "Base/SDL/Base_MessageBoxChildSDL.h"
#include "Base/SDL/Base_MessageBoxDisplaySDL.h"
#include "Code/Code_Stop.h"
#include "Script/Script_Host.h"
#include "Support/Support_MessagePump.h"

namespace {

constexpr int kQuestionNo = 0;
constexpr int kQuestionYes = 1;
constexpr int kQuestionClosed = kMessageBoxClosed;

// Whether the frame loop ran when the box opened: closing the window then ends the wait.
bool s_questionLoopRan = false;

// Pumps messages, then answers false to end the wait. A stopped loop counts only if it ran when
// the box opened; otherwise a box shown before the loop starts would end at once.
bool KeepAsking()
{
    Support_PumpMessages();
    return !Code_StopSignalled() && !(s_questionLoopRan && !g_ScriptGameEnd->isRunning());
}

}  // namespace

bool Dialog_DisplayVisible()
{
    const CMessageBoxDisplay display;
    return display.CanShow();
}

DialogBoxAnswer Dialog_ShowQuestionBox(const char* caption, const char* text)
{
    const CMessageBoxDisplay display;
    if (!display.CanShow())
        return DialogBoxAnswer::NotShown;
    const SDL_MessageBoxButtonData buttons[2] = {{0, kQuestionYes, "Yes"}, {0, kQuestionNo, "No"}};
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption != nullptr ? caption : "";
    box.message = text != nullptr ? text : "";
    box.numbuttons = 2;
    box.buttons = buttons;
    s_questionLoopRan = g_ScriptGameEnd->isRunning();
    for (;;) {
        // Starts as closed, so a box that reports no button matches neither test below and is
        // shown again.
        int pressed = kQuestionClosed;
        const ModalHelperOutcome outcome = MessageBox_ShowInHelper(box, &pressed, KeepAsking);
        if (outcome == MODAL_HELPER_FAILED)
            return DialogBoxAnswer::NotShown;
        // KeepAsking ended the wait, which counts as No.
        if (outcome == MODAL_HELPER_ENDED)
            return DialogBoxAnswer::No;
        if (pressed == kQuestionYes)
            return DialogBoxAnswer::Yes;
        if (pressed == kQuestionNo)
            return DialogBoxAnswer::No;
    }
}

bool Dialog_ShowMessageBox(const char* text)
{
    s_questionLoopRan = g_ScriptGameEnd->isRunning();
    return MessageBox_ShowOk(g_BaseGraphicsHost->windowCaption(), text, KeepAsking);
}
