/*
 * Passes the device's window requests on to SDL after a null check; no state is kept here, the
 * window itself holds it.
 */
#include "Graphics_API/SDL/Graphics_DeviceWindowSDL.h"

#include <SDL.h>

void DeviceWindow_GetSize(SDL_Window* window, int* width, int* height)
{
    if (window != nullptr)
        SDL_GetWindowSize(window, width, height);
}

void DeviceWindow_SetFullscreen(SDL_Window* window)
{
    if (window != nullptr)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DeviceWindow_SetWindowed(SDL_Window* window, bool resizable)
{
    if (window == nullptr)
        return;
    // Leaving full screen comes first: SDL ignores border and resizable changes on a full-screen
    // window.
    SDL_SetWindowFullscreen(window, 0);
    // A full-screen start's window has no border; in a window it has one.
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
}

void DeviceWindow_SetSize(SDL_Window* window, int width, int height, bool centre)
{
    if (window == nullptr)
        return;
    SDL_SetWindowSize(window, width, height);
    // Centring follows the resize, so that the position is worked out from the new size.
    if (centre)
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void DeviceWindow_Show(SDL_Window* window)
{
    if (window != nullptr)
        SDL_ShowWindow(window);
}
