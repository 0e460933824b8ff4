// The message pump: empties the window system's event queue. Quitting clears the run flag and
// leaves the rest of the queue for later.
#pragma once

void Win32_ProcessMessages();
// Puts a quit request on the queue (what closing the window does).
void Win32_PostQuit();
