// The event pump and the pacing of a modal form's own loop.
#pragma once

#include <cstdint>

union SDL_Event;

// Empties the event queue, handing every event to `take`, which answers whether the form used it
// (keyboard and mouse). The others (window, device, quit) are kept for the game, in order, and go
// back on the queue with DialogPump_PutBack. A quit stops the pumping and answers true.
bool DialogPump_Events(bool (*take)(const SDL_Event* event));
// Puts the kept events back on the queue, for the game's own pump after the form.
void DialogPump_PutBack();
// Waits for the rest of a frame of about 60 per second that began at `frameStart` (milliseconds
// of DialogPump_Now).
void DialogPump_WaitFrame(uint64_t frameStart);
uint64_t DialogPump_Now();
