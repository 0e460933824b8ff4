#include "Base/Base_MessageBox.h"

#include <SDL.h>
#include <strings.h>

#include <cstdio>

#include "Services/Graphics.h"

namespace {

// Drivers that have no screen to show a box on.
bool IsHeadlessVideoDriver(const char* name)
{
    return name != nullptr && (strcasecmp(name, "offscreen") == 0 || strcasecmp(name, "dummy") == 0);
}

// Makes sure SDL video is up on a real display. `initialisedHere` tells the caller to shut the
// video subsystem down again after the box.
bool MessageBoxPrepareDisplay(bool& initialisedHere)
{
    initialisedHere = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return !IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessVideoDriver(SDL_GetHint(SDL_HINT_VIDEODRIVER)))
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    initialisedHere = true;
    return !IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
}

bool MessageBoxShowOnDisplay(const char* caption, const char* text)
{
    bool initialisedHere = false;
    bool shown = false;
    if (MessageBoxPrepareDisplay(initialisedHere)) {
        SDL_MessageBoxButtonData button{};
        button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        button.buttonid = kMessageBoxOk;
        button.text = "OK";

        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = nullptr;
        box.title = caption;
        box.message = text;
        box.numbuttons = 1;
        box.buttons = &button;

        int pressed = 0;
        shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    }
    if (initialisedHere)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace

int VCL_ShowMessage(const char* text)
{
    if (text == nullptr)
        text = "";
    Graphics::LeaveFullscreenForDialog();
    const char* caption = GR_Window_GetCaption();
    if (caption == nullptr)
        caption = "";

    // An OK-only box has one answer, also when it is closed another way.
    if (!MessageBoxShowOnDisplay(caption, text)) {
        if (caption[0] != '\0')
            std::fprintf(stderr, "%s: %s\n", caption, text);
        else
            std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
    }
    return kMessageBoxOk;
}
