// The system's requests to end the runner (SIGTERM, SIGINT): they stop the running script code
// and end the frame loop, so the game ends through the ordinary shutdown, also inside a script
// loop and while a dialog is up.
#pragma once

// Installs the handlers; before the window system starts, which then leaves them in place. The
// program entry has the loader call it before the static constructors too (Corvantix_Main.cpp).
void Win32_InstallStopHandlers();
