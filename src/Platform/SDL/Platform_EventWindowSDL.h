// The window an SDL event belongs to: its window events and the keyboard, text and mouse input
// sent to it.
#pragma once

#include <cstdint>

union SDL_Event;

// The window id of the event; 0 for an event of no window.
uint32_t Platform_EventWindowId(const SDL_Event& event);
