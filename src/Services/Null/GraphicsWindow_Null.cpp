// Stand-ins for the window half of the graphics subsystem until it exists; the graphics
// component takes these over when it is built. The state others read (caption, cursor, window
// size, colour) is kept and applied to the registered SDL window.
#include "Services/Graphics.h"

#include <SDL.h>

#include <string>

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    std::string caption;
    int32_t cursor = 0;
    uint32_t colour = 0;
};

WindowState& State()
{
    static WindowState state;
    return state;
}

void ApplyCursor(int32_t cursor)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(cursor == -1 ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace

void GR_Window_SetMainWindow(SDL_Window* window)
{
    WindowState& state = State();
    state.window = window;
    if (window != nullptr && !state.caption.empty())
        SDL_SetWindowTitle(window, state.caption.c_str());
}

void GR_Window_SetCaption(const char* utf8, bool force)
{
    WindowState& state = State();
    const char* text = utf8 != nullptr ? utf8 : "";
    const bool changed = state.caption != text;
    if (changed)
        state.caption = text;
    if (state.window != nullptr && (changed || force))
        SDL_SetWindowTitle(state.window, state.caption.c_str());
}

const char* GR_Window_GetCaption()
{
    return State().caption.c_str();
}

void GR_Window_SetCursor(int32_t cursor)
{
    State().cursor = cursor;
    ApplyCursor(cursor);
}

int32_t GR_Window_GetCursor()
{
    return State().cursor;
}

void GR_Window_SetColour(uint32_t colour)
{
    State().colour = colour;
}

uint32_t GR_Window_GetColour()
{
    return State().colour;
}

void GR_Window_SetFullscreen(bool)
{
    GR_DisplayResetRequest = 1;
}

int32_t GR_Window_GetWidth()
{
    SDL_Window* window = State().window;
    if (window == nullptr)
        return 0;
    int width = 0;
    SDL_GetWindowSize(window, &width, nullptr);
    return width;
}

int32_t GR_Window_GetHeight()
{
    SDL_Window* window = State().window;
    if (window == nullptr)
        return 0;
    int height = 0;
    SDL_GetWindowSize(window, nullptr, &height);
    return height;
}
