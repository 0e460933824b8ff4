// The SDL calls of the host services: the clipboard (UTF-8 both ways), the window title and the
// OpenGL context.
#include "Function/Zuka_Host.h"

#include <SDL2/SDL.h>

#include <memory>

#include "Run/Run_Host.h"

namespace {

struct SDLFree {
    void operator()(char* text) const { SDL_free(text); }
};

}  // namespace

void Host_SetWindowTitle(const char* text)
{
    if (SDL_Window* window = g_RunHost->windowHandle())
        SDL_SetWindowTitle(window, text);
}

bool Host_ClipboardHasText()
{
    return SDL_HasClipboardText() == SDL_TRUE;
}

std::string Host_ClipboardGetText()
{
    const std::unique_ptr<char, SDLFree> text(SDL_GetClipboardText());
    return text != nullptr ? std::string(text.get()) : std::string();
}

void Host_ClipboardSetText(const char* text)
{
    SDL_SetClipboardText(text != nullptr ? text : "");
}

void* Host_GraphicsContext()
{
    return SDL_GL_GetCurrentContext();
}
