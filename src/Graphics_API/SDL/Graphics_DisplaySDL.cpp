// Desktop display services on SDL: the desktop's mode, the modes listed, and the mouse on the
// desktop.
#include "Graphics_API/Graphics_Display.h"

#include "Graphics_API/Graphics_Device.h"

#include <SDL.h>

namespace {

// Asks display 0, and fails while SDL video is not started, which sends the getters below to their
// fallback values.
bool DesktopMode(SDL_DisplayMode* mode)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, mode) == 0;
}

int32_t Depth(uint32_t format)
{
    const int32_t bytes = SDL_BYTESPERPIXEL(format);
    // Three or more bytes count as 32 bits, so RGB888, with 24 used bits in 4 bytes, reports 32.
    // Two bytes give 16, 15-bit formats included.
    return bytes >= 3 ? 32 : (bytes == 2 ? 16 : static_cast<int32_t>(SDL_BITSPERPIXEL(format)));
}

// The first listed mode matching every value above 0.
bool FindMode(int32_t width, int32_t height, int32_t frequency, int32_t colourDepth, SDL_DisplayMode* found)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // A failed count is negative, so the loop does not run and no match is reported.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        // A value of 0 or less matches anything: 0, 0, 60, 0 takes the first 60 Hz mode, whatever
        // its size and depth.
        if ((width > 0 && mode.w != width) || (height > 0 && mode.h != height) ||
            (frequency > 0 && mode.refresh_rate != frequency) || (colourDepth > 0 && Depth(mode.format) != colourDepth))
            continue;
        *found = mode;
        return true;
    }
    return false;
}

bool SetMode(int32_t width, int32_t height, int32_t frequency, int32_t colourDepth)
{
    SDL_DisplayMode mode{};
    if (!FindMode(width, height, frequency, colourDepth, &mode))
        return false;
    // Without a window there is nothing to set, and finding the mode already counts as success.
    if (g_GraphicsDevice.window != nullptr)
        return SDL_SetWindowDisplayMode(g_GraphicsDevice.window, &mode) == 0;
    return true;
}

}  // namespace

int32_t Display_GetWidth()
{
    SDL_DisplayMode mode{};
    return DesktopMode(&mode) ? mode.w : 640;
}

int32_t Display_GetHeight()
{
    SDL_DisplayMode mode{};
    return DesktopMode(&mode) ? mode.h : 480;
}

int32_t Display_GetFrequency()
{
    SDL_DisplayMode mode{};
    // SDL gives a rate of 0 when it is unspecified; that becomes -1, like a failed query.
    return DesktopMode(&mode) && mode.refresh_rate > 0 ? mode.refresh_rate : -1;
}

int32_t Display_GetColourDepth()
{
    SDL_DisplayMode mode{};
    return DesktopMode(&mode) ? Depth(mode.format) : -1;
}

bool Display_TestAll(int32_t width, int32_t height, int32_t frequency, int32_t colourDepth)
{
    SDL_DisplayMode mode{};
    return FindMode(width, height, frequency, colourDepth, &mode);
}

bool Display_SetAll(int32_t width, int32_t height, int32_t frequency, int32_t colourDepth)
{
    return SetMode(width, height, frequency, colourDepth);
}

bool Display_SetSize(int32_t width, int32_t height)
{
    return SetMode(width, height, 0, 0);
}

bool Display_SetFrequency(int32_t frequency)
{
    // The size is left open, so the first listed mode with this frequency supplies its own width
    // and height too.
    return SetMode(0, 0, frequency, 0);
}

bool Display_SetColourDepth(int32_t colourDepth)
{
    return SetMode(0, 0, 0, colourDepth);
}

int32_t Display_MouseGetX()
{
    int x = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetGlobalMouseState(&x, nullptr);
    return x;
}

int32_t Display_MouseGetY()
{
    int y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_GetGlobalMouseState(nullptr, &y);
    return y;
}

void Display_MouseSet(int32_t x, int32_t y)
{
    // The desktop's pointer is moved only while the game window has input focus, so a game in the
    // background leaves it alone.
    SDL_Window* window = g_GraphicsDevice.window;
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0)
        SDL_WarpMouseGlobal(x, y);
}
