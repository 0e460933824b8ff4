// The hook through which long waits (the precise frame wait, waiting for a started program) keep
// the game window responsive. The window layer registers its message pump at start-up; until then
// pumping does nothing, so this module never depends on the window being built.
#pragma once

using SupportMessagePump = void (*)();

// Registers the pump (nullptr removes it); answers the previous one. Safe from any thread.
SupportMessagePump Support_SetMessagePump(SupportMessagePump pump);

// Runs the registered pump once, or nothing when none is registered.
void Support_PumpMessages();

// The window layer's way to put a quit request on its queue (what closing the window does),
// registered beside the pump; nothing is posted while none is registered.
using SupportQuitPoster = void (*)();
SupportQuitPoster Support_SetQuitPoster(SupportQuitPoster poster);
void Support_PostQuit();
