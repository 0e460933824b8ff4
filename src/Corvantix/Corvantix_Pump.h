// The message pump: empties the window system's event queue (new input from the system is asked
// for at most once a millisecond; what is queued is always taken). Quitting, or a signal asking the
// runner to end (Corvantix_Signals.h), clears the run flag; a quit leaves the rest of the queue
// for later.
#pragma once

void Win32_ProcessMessages();
// Puts a quit request on the queue (what closing the window does).
void Win32_PostQuit();
