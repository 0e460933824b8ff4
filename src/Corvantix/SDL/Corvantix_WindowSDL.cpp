/*
 * Owns the game's single SDL window and translates SDL events into the runner's input and window
 * state. Window_Create must succeed before the handle or cursors are of use, and Window_Destroy
 * undoes it. In between, the message pump passes each remaining event to Window_Proc, which routes
 * keys, text, mouse and wheel to the IO layer and window changes to g_Window. Keys, characters and
 * pointer positions are converted on the way, since the IO layer uses its own key codes and UTF-16
 * units.
 */
#include "Corvantix/SDL/Corvantix_WindowSDL.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string_view>

#include "Base/Base_Console.h"
#include "Corvantix/Corvantix_Window.h"
#include "Corvantix/Posix/Corvantix_GLDriverPosix.h"
#include "IO/SDL/IO_KeyMapSDL.h"
#include "IO/Gamepad_Class.h"
#include "IO/IO_Shadow.h"
#include "Option/Option_Main.h"
#include "Runner/Runner_GameInfo.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Window.h"
#include "Function/Function_MediaInterface.h"
#include "Graphics_API/SDL/Graphics_GLContextSDL.h"
#include "Support/Support_DialogUp.h"
#include "Support/Support_Utf8.h"

WindowState g_Window;

namespace {

// Null exactly while no window exists; the other functions test it instead of keeping a separate
// flag.
SDL_Window* s_window = nullptr;
SDL_Cursor* s_cursors[WINDOW_CURSOR_COUNT] = {};

// Indexed by the runner's cursor number, so the order must not change; kinds SDL lacks fall back
// to the arrow.
constexpr SDL_SystemCursor kCursorKinds[WINDOW_CURSOR_COUNT] = {
    SDL_SYSTEM_CURSOR_ARROW,
    SDL_SYSTEM_CURSOR_ARROW /* none: never shown */,
    SDL_SYSTEM_CURSOR_CROSSHAIR,
    SDL_SYSTEM_CURSOR_IBEAM,
    SDL_SYSTEM_CURSOR_SIZENESW,
    SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZENWSE,
    SDL_SYSTEM_CURSOR_SIZEWE,
    SDL_SYSTEM_CURSOR_ARROW /* up arrow */,
    SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_HAND,
    SDL_SYSTEM_CURSOR_NO,
    SDL_SYSTEM_CURSOR_WAITARROW,
    SDL_SYSTEM_CURSOR_ARROW /* help */,
    SDL_SYSTEM_CURSOR_SIZEALL,
};

void RecordClientSize()
{
    g_Window.sizeChanged = 1;
    g_Window.clientWidth = GR_Window_GetWidth();
    g_Window.clientHeight = GR_Window_GetHeight();
    GR_Window_OnClientResized(g_Window.clientWidth, g_Window.clientHeight);
}

// SDL's desktop fullscreen flag contains this bit too, so both fullscreen kinds count, while a
// merely borderless window does not.
bool IsFullscreen()
{
    return s_window != nullptr && (SDL_GetWindowFlags(s_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Where the pointer is over the window, read from the window system rather than waiting for a
// motion: a pointer resting in the window when it opens (or entering it) is where a click lands
// before the mouse moves. SDL tracks the pointer from the window's first events on; before them
// its own position is stale, and the screen position less the window's stands in. A pointer
// outside the client area reports nothing.
void ReportPointer()
{
    int x = 0, y = 0;
    if (SDL_GetMouseFocus() == s_window) {
        SDL_GetMouseState(&x, &y);
    } else {
        int left = 0, top = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(s_window, &left, &top);
        // With the pointer at screen (500, 300) and the window at (400, 250), this gives (100,
        // 50).
        x -= left;
        y -= top;
    }
    if (x >= 0 && y >= 0 && x < g_Window.clientWidth && y < g_Window.clientHeight)
        IO_OnMouseMove(x, y);
}

void OnWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: {
        // Closing ends the run at the next message pump; the window itself goes at shutdown.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A size change in fullscreen leaves the recorded client size as it was.
        if (!IsFullscreen())
            RecordClientSize();
        break;
    case SDL_WINDOWEVENT_ENTER:
        ReportPointer();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        g_Window.focused = 1;
        g_Window.appActive = 1;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        g_Window.focused = 0;
        g_Window.appActive = 0;
        // The runner's own dialog taking the focus pauses nothing.
        if (!Support_IsDialogUp())
            Zuka_OnOsPause();
        break;
    default:
        break;
    }
}

// Keys that also type a control character.
int ControlCharOf(int key)
{
    return (key == 8 || key == 9 || key == 13 || key == 27) ? key : 0;
}

void OnKey(const SDL_KeyboardEvent& e)
{
    const bool down = e.type == SDL_KEYDOWN;
    int key = Key_FromSDL(e.keysym.sym);
    // Keys whose symbol has no mapping, as on some keyboard layouts, are tried by physical
    // position.
    if (key == 0)
        key = Key_FromScancode(e.keysym.scancode);
    if (key == 0)
        return;

    // The press that toggles fullscreen is swallowed, so the game sees neither the key nor its
    // character.
    if (down && key == 13 && (e.keysym.mod & KMOD_ALT) != 0 && g_GameOptions.altEnterToggles) {
        GR_Window_SetFullscreen(!IsFullscreen());
        return;
    }

    // A left or right modifier is reported twice, first as the plain modifier and then as the
    // sided key, so either code can be tested.
    const int unsided = Key_UnsidedModifier(key);
    if (down) {
        if (unsided != 0)
            IO_ReportKeyDown(unsided, e.repeat != 0);
        IO_ReportKeyDown(key, e.repeat != 0);
        // SDL sends no text event for these keys, so their characters are produced here, again on
        // each key repeat.
        if (const int c = ControlCharOf(key))
            IO_OnChar(c);
    } else {
        if (unsided != 0)
            IO_ReportKeyUp(unsided);
        IO_ReportKeyUp(key);
    }
}

// Typed text arrives as UTF-8; the input state takes UTF-16 units.
void OnText(const char* text)
{
    std::string_view rest(text);
    // Each decode must consume at least one byte, or this loop would not end.
    while (!rest.empty()) {
        const Utf8Char c = Utf8_DecodeOne(rest);
        rest.remove_prefix(c.length);
        if (c.codePoint >= 0x10000) {
            // Code points above the 16-bit range become a surrogate pair: U+1F600 leaves 0xF600,
            // giving 0xD83D and then 0xDE00.
            const char32_t v = c.codePoint - 0x10000;
            IO_OnChar(static_cast<int>(0xD800 + (v >> 10)));
            IO_OnChar(static_cast<int>(0xDC00 + (v & 0x3FF)));
        } else {
            IO_OnChar(static_cast<int>(c.codePoint));
        }
    }
}

// SDL numbers the middle button 2 and the right one 3, the reverse of the result here; extra
// buttons give 0.
int ButtonOf(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

}  // namespace

// A second call while the window exists succeeds at once and ignores the new size.
bool Window_Create(int width, int height)
{
    if (s_window != nullptr)
        return true;
    Window_KeepGLDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        DebugConsole.Output("Cannot start the video system: %s\n", SDL_GetError());
        return false;
    }

    SDL_DisplayMode screen{};
    // The size is capped to the first display, so 1920x1200 on a 1366x768 screen becomes 1366x768;
    // if the query fails only the minimum of 1 applies.
    if (SDL_GetDesktopDisplayMode(0, &screen) == 0) {
        width = std::min(width, screen.w);
        height = std::min(height, screen.h);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);

    const uint32_t windowFlags = g_GameInfo.flags & 0xFF;
    uint32_t style = SDL_WINDOW_SHOWN;
    // Fullscreen wins over resizable when both flags are set.
    if (windowFlags & GAMEINFO_FULLSCREEN)
        style |= SDL_WINDOW_BORDERLESS;
    else if (windowFlags & GAMEINFO_RESIZABLE)
        style |= SDL_WINDOW_RESIZABLE;

    DebugConsole.Output("AdjustWindowRectEx\n");
    DebugConsole.Output("RegisterClassEx\n");
    DebugConsole.Output("CreateWindowEx\n");
    // SDL fixes a window's OpenGL attributes at creation, so this preparation has to come first.
    GLContext_PrepareWindow();
    s_window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, style | SDL_WINDOW_OPENGL);
    if (s_window == nullptr) {
        DebugConsole.Output("Cannot create an OpenGL window (%s); trying a plain one\n", SDL_GetError());
        s_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, style);
    }
    if (s_window == nullptr) {
        DebugConsole.Output("Cannot create the window: %s\n", SDL_GetError());
        // Balances the SDL_InitSubSystem above, as Window_Destroy will not do it when no window
        // was made.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }

    g_Window = WindowState{};
    // The system may grant another size than requested, so the real one is read back.
    SDL_GetWindowSize(s_window, &g_Window.clientWidth, &g_Window.clientHeight);
    GR_Window_SetMainWindow(s_window);
    GR_Window_SetCaption("Corvantix", true);

    for (int i = 0; i < WINDOW_CURSOR_COUNT; ++i) {
        // Slot 1 is the hidden cursor and stays null, which is also what Window_Cursor returns for
        // it.
        if (i != 1)
            s_cursors[i] = SDL_CreateSystemCursor(kCursorKinds[i]);
    }
    GR_Window_SetCursor((windowFlags & GAMEINFO_SHOW_CURSOR) ? 0 : -1);
    // Needs the client size stored above, because positions outside it are dropped.
    ReportPointer();
    return true;
}

// Does nothing without a window, so repeated calls are harmless. The graphics layer's pointer is
// cleared before the window is destroyed, so it never holds a dead one.
void Window_Destroy()
{
    if (s_window == nullptr)
        return;
    for (SDL_Cursor*& cursor : s_cursors) {
        if (cursor != nullptr)
            SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    GR_Window_SetMainWindow(nullptr);
    SDL_DestroyWindow(s_window);
    s_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window_Exists()
{
    return s_window != nullptr;
}

SDL_Window* Window_Handle()
{
    return s_window;
}

void Window_BringToFront()
{
    if (s_window == nullptr)
        return;
    SDL_ShowWindow(s_window);
    SDL_RaiseWindow(s_window);
}

SDL_Cursor* Window_Cursor(int index)
{
    return (index >= 0 && index < WINDOW_CURSOR_COUNT) ? s_cursors[index] : nullptr;
}

// Adds to the bits already in value: from 0, Shift with Ctrl gives 1 + 4 = 5.
int IO_GetModifierBits(int value)
{
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        value |= 1;
    if (mod & KMOD_ALT)
        value |= 2;
    if (mod & KMOD_CTRL)
        value |= 4;
    return value;
}

void IO_ReportKeyDown(int key, bool repeat)
{
    IO_OnKeyDown(key, repeat);
}

void IO_ReportKeyUp(int key)
{
    IO_OnKeyUp(key);
}

void Window_Proc(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // The pump lets window events of other windows through, so the id is checked here;
        // otherwise closing a debug window would end the game.
        if (s_window != nullptr && event.window.windowID == SDL_GetWindowID(s_window))
            OnWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        IO_OnMouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        IO_OnMouseButton(ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        XInput_DetectPads();
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports reversed signs, so negating restores the usual direction. One
        // event makes one wheel step however large y is, and purely horizontal scrolling makes
        // none.
        const int y = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (y > 0)
            IO_OnWheelUp();
        else if (y < 0)
            IO_OnWheelDown();
        break;
    }
    default:
        break;
    }
}
