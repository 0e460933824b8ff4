// Fatal out-of-memory handling: the process-wide new-handler and its installation.
#pragma once

// Reports "Out of Memory!" (standard error, and a message box when a display is up) and ends the
// process with exit code -1. Also called by the memory manager when the C runtime refuses a block.
[[noreturn]] void OutOfMemoryHandler();

// Installs OutOfMemoryHandler as the C++ new-handler. Runs among the static initialisers, before
// main; calling it again is harmless.
void Platform_InstallNewHandler();
