// The window half of the graphics subsystem over SDL: caption, position, size, full screen,
// cursor, mouse position and the window colour that room drawing clears with.
#include "Graphics/Graphics_Window.h"
#include "Graphics_API/Graphics_Device.h"

#include <SDL.h>

#include <string>

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    std::string caption;
    int32_t cursorKind = 0;
    uint32_t colour = 0xFF000000;
    bool moved = false;
    SDL_Cursor* cursors[SDL_NUM_SYSTEM_CURSORS] = {};
};

WindowState& State()
{
    static WindowState state;
    return state;
}

bool VideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The system cursor of a cursor kind; false for a kind that changes nothing, with `hidden` for
// the kinds that show no cursor.
bool CursorOfKind(int32_t kind, SDL_SystemCursor* cursor, bool* hidden)
{
    *hidden = false;
    switch (kind) {
    case 0:
    case -2:
        *cursor = SDL_SYSTEM_CURSOR_ARROW;
        return true;
    case -1:
    case -5:
        *hidden = true;
        return true;
    case -3:
        *cursor = SDL_SYSTEM_CURSOR_CROSSHAIR;
        return true;
    case -4:
        *cursor = SDL_SYSTEM_CURSOR_IBEAM;
        return true;
    case -6:
        *cursor = SDL_SYSTEM_CURSOR_SIZENESW;
        return true;
    case -7:
        *cursor = SDL_SYSTEM_CURSOR_SIZENS;
        return true;
    case -8:
        *cursor = SDL_SYSTEM_CURSOR_SIZENWSE;
        return true;
    case -9:
        *cursor = SDL_SYSTEM_CURSOR_SIZEWE;
        return true;
    case -10:
        *cursor = SDL_SYSTEM_CURSOR_ARROW;
        return true;  // SDL has no up arrow
    case -11:
        *cursor = SDL_SYSTEM_CURSOR_WAIT;
        return true;
    case -12:
    case -21:
        *cursor = SDL_SYSTEM_CURSOR_HAND;
        return true;
    case -19:
        *cursor = SDL_SYSTEM_CURSOR_WAITARROW;
        return true;
    case -20:
        *cursor = SDL_SYSTEM_CURSOR_ARROW;
        return true;  // nor a help cursor
    case -22:
        *cursor = SDL_SYSTEM_CURSOR_SIZEALL;
        return true;
    default:
        if (kind <= -13 && kind >= -18) {
            *cursor = SDL_SYSTEM_CURSOR_NO;
            return true;
        }
        return false;
    }
}

void ApplyCursor(int32_t kind)
{
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    bool hidden = false;
    if (!VideoUp() || !CursorOfKind(kind, &id, &hidden))
        return;
    SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
    if (hidden)
        return;
    WindowState& state = State();
    if (state.cursors[id] == nullptr)
        state.cursors[id] = SDL_CreateSystemCursor(id);
    if (state.cursors[id] != nullptr)
        SDL_SetCursor(state.cursors[id]);
}

}  // namespace

void GR_Window_SetMainWindow(SDL_Window* window)
{
    WindowState& state = State();
    state.window = window;
    if (window != nullptr && !state.caption.empty())
        SDL_SetWindowTitle(window, state.caption.c_str());
    if (window == nullptr) {
        for (SDL_Cursor*& cursor : state.cursors) {
            if (cursor != nullptr)
                SDL_FreeCursor(cursor);
            cursor = nullptr;
        }
    }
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
    State().cursorKind = cursor;
    ApplyCursor(cursor);
}

int32_t GR_Window_GetCursor()
{
    return State().cursorKind;
}

void GR_Window_SetColour(uint32_t colour)
{
    State().colour = 0xFF000000u | (colour & 0xFFFFFFu);
}

uint32_t GR_Window_GetColour()
{
    return State().colour & 0xFFFFFFu;
}

void GR_Window_SetFullscreen(bool on)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    GR_DisplayResetRequest = 1;
    // Only entering full screen from a window remembers the size to come back to: asking for the
    // window while windowed keeps a size asked in the same frame.
    if (on && !d.fullscreen) {
        d.restoreWidth = d.backBufferWidth;
        d.restoreHeight = d.backBufferHeight;
    }
    d.fullscreen = on ? 1 : 0;
}

// The device's flag: a game that starts in full screen, or a dialog that left it, is seen here too.
bool GR_Window_GetFullscreen()
{
    return g_GraphicsDevice.fullscreen != 0;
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

void GR_Window_SetPosition(int32_t x, int32_t y)
{
    if (SDL_Window* window = State().window)
        SDL_SetWindowPosition(window, x, y);
}

int32_t GR_Window_GetX()
{
    int x = 0;
    if (SDL_Window* window = State().window)
        SDL_GetWindowPosition(window, &x, nullptr);
    return x;
}

int32_t GR_Window_GetY()
{
    int y = 0;
    if (SDL_Window* window = State().window)
        SDL_GetWindowPosition(window, nullptr, &y);
    return y;
}

void GR_Window_Center()
{
    SDL_Window* window = State().window;
    SDL_DisplayMode mode;
    if (window == nullptr || SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) != 0)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_SetWindowPosition(window, (mode.w - width) / 2, (mode.h - height) / 2);
}

void GR_Window_SetSize(int32_t width, int32_t height)
{
    if (GR_Window_GetFullscreen() || width <= 0 || height <= 0)
        return;
    GraphicsDeviceState& d = g_GraphicsDevice;
    d.pendingWidth = width;
    d.pendingHeight = height;
    if (width != GR_Window_GetWidth() || height != GR_Window_GetHeight())
        GR_DisplayResetRequest = 1;
}

void GR_Window_OnClientResized(int32_t width, int32_t height)
{
    GraphicsDeviceState& d = g_GraphicsDevice;
    if (GR_Window_GetFullscreen() || width <= 0 || height <= 0)
        return;
    // The window's own size messages, from opening it and from each reset's resize, name the
    // size already drawn at; a reset for them would only free every surface.
    if (width == d.backBufferWidth && height == d.backBufferHeight)
        return;
    d.pendingWidth = width;
    d.pendingHeight = height;
    d.skipCentring = 1;
    GR_DisplayResetRequest = 1;
}

void GR_Window_GetWantedSize(int32_t* width, int32_t* height)
{
    *width = g_GraphicsDevice.pendingWidth;
    *height = g_GraphicsDevice.pendingHeight;
}

void GR_Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    GR_Window_SetPosition(x, y);
    GR_Window_SetSize(width, height);
    State().moved = true;
}

void GR_Window_MouseSet(float x, float y)
{
    SDL_Window* window = State().window;
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) == 0)
        return;
    SDL_WarpMouseInWindow(window, static_cast<int>(x), static_cast<int>(y));
}
