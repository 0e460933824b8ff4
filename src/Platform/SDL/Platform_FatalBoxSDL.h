// The message box of a fatal error, shown over the game window.
#pragma once

// Shows an error box with the caption and text and waits for it to be closed; nothing while no
// video is up (before the window or in headless runs).
void Platform_ShowFatalBox(const char* caption, const char* text);
