/*
 * Shows SDL's blocking error box, but only once the video subsystem is initialised.
 */
#include "Platform/SDL/Platform_FatalBoxSDL.h"

#include <SDL.h>

void Platform_ShowFatalBox(const char* caption, const char* text)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}
