#include "Base/Base_MessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "Base/Base_GraphicsHost.h"
#include "Base/SDL/Base_MessageBoxChildSDL.h"
#include "Base/SDL/Base_MessageBoxDisplaySDL.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_Stop.h"

namespace {

bool KeepWaitingUnlessStopped()
{
    Support_PumpMessages();
    return !Support_StopRequested();
}

}  // namespace

bool MessageBox_ShowOk(const char* caption, const char* text, bool (*keepWaiting)())
{
    const CMessageBoxDisplay display;
    if (!display.CanShow())
        return false;

    SDL_MessageBoxButtonData button{};
    button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.buttonid = kMessageBoxOk;
    button.text = "OK";

    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = caption != nullptr ? caption : "";
    box.message = text != nullptr ? text : "";
    box.numbuttons = 1;
    box.buttons = &button;

    int pressed = kMessageBoxClosed;
    const bool shown = MessageBox_ShowInHelper(box, &pressed, keepWaiting) != MODAL_HELPER_FAILED;
    // The window's focus loss to the box arrives after the box closed: it is dropped here.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_PumpEvents();
        SDL_FilterEvents(
            [](void*, SDL_Event* event) {
                return event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST ? 0 : 1;
            },
            nullptr);
    }
    return shown;
}

int VCL_ShowMessage(const char* text)
{
    if (text == nullptr)
        text = "";
    Base_LeaveFullscreenForDialog();
    const char* caption = g_BaseGraphicsHost->windowCaption();
    if (caption == nullptr)
        caption = "";

    // An OK-only box has one answer, also when it is closed another way. Without a box its line
    // goes to the standard error, escaped as an engine line: the caption is the game's.
    if (!MessageBox_ShowOk(caption, text, KeepWaitingUnlessStopped)) {
        if (caption[0] != '\0')
            std::fprintf(stderr, "%s: %s\n", Support_ShownLines(caption).c_str(), Support_ShownLines(text).c_str());
        else
            std::fprintf(stderr, "%s\n", Support_ShownLines(text).c_str());
        std::fflush(stderr);
    }
    return kMessageBoxOk;
}
