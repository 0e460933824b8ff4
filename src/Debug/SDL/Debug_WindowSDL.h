// The local debug form's own window: a second SDL window with an OpenGL context of its own, made
// current only while the form draws, so the game's context is untouched. Main thread only.
#pragma once

#include <cstdint>

union SDL_Event;

// Opens the window (nothing when it is open); false with a console line when it cannot be made.
bool DebugWindow_Open(const char* title, int32_t width, int32_t height);
void DebugWindow_Close();
bool DebugWindow_IsOpen();
// The SDL window and its GL context, for the drawing library's back ends.
void* DebugWindow_Handle();
void* DebugWindow_Context();
// Whether an event belongs to this window (its input, its window events).
bool DebugWindow_OwnsEvent(const SDL_Event* event);
// Whether the event asks to close this window.
bool DebugWindow_IsCloseRequest(const SDL_Event* event);
void DebugWindow_Show(bool visible);
// Makes the window's context current, remembering the current one; Leave shows what was drawn and
// makes the remembered context current again.
bool DebugWindow_Enter();
void DebugWindow_Leave();
// Keys of the form's own: Ctrl+C pressed, and Delete pressed (not a repeat).
bool DebugWindow_IsCopyKey(const SDL_Event* event);
bool DebugWindow_IsDeleteKey(const SDL_Event* event);
// A turn of the mouse wheel over this window: its vertical value, positive away from the user
// whatever the system's scrolling direction; false for other events and sideways turns.
bool DebugWindow_WheelValue(const SDL_Event* event, int32_t* wheel);
// Puts UTF-8 text on the clipboard.
void DebugWindow_SetClipboard(const char* text);

struct SDL_Window;
// Raises the game's window above the others (nothing for nullptr).
void DebugWindow_RaiseGame(SDL_Window* window);
