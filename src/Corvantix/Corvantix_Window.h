// The runner's one top-level window: made by the start sequence, destroyed at shutdown. Its event
// handling writes the shadow input state, notices size and focus changes, and turns closing into
// the end of the run.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Cursor;

struct WindowState {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    uint8_t sizeChanged = 0;
    uint8_t focused = 1;
    uint8_t appActive = 1;
    uint8_t windowsKeysDisabled = 0;
};

extern WindowState g_Window;

// Number of system cursors loaded with the window, in the engine's order: arrow, none, cross,
// I-beam, the four sizing arrows (NE-SW, N-S, NW-SE, W-E), up arrow, wait, hand, no, app-starting,
// help, size-all.
constexpr int WINDOW_CURSOR_COUNT = 15;

// Creates the window with a client area of at most the screen's size, centred. False (and no
// window) when it cannot be made.
bool Window_Create(int width, int height);
void Window_Destroy();
// Whether the window exists, its handle (nullptr without one) and whether it has the input focus.
bool Window_Exists();
SDL_Window* Window_Handle();
bool Window_HasFocus();
void Window_BringToFront();
// A loaded system cursor by the index above; nullptr for "none" or an index out of range.
SDL_Cursor* Window_Cursor(int index);

// Key reporting with the modifier state of the moment.
void IO_ReportKeyDown(int key, bool repeat);
void IO_ReportKeyUp(int key);
// `value` with bit 0 set while Shift is down, bit 1 Alt, bit 2 Ctrl.
int IO_GetModifierBits(int value);
