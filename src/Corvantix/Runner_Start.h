// The runner's start sequence and shutdown, called once per cycle of the program entry's restart
// loop: InitRunner, then StartRunner, then (after the frame loop) ShutdownRunner. Each step's
// name goes to the debug console before it runs; a failing step ends the start sequence.
#pragma once

#include <cstdint>

#include "Runner/Runner_GameFile.h"

// Initialises what needs no game data. Answers true.
bool InitRunner();
// Finds, reads and prepares the game and starts it; false when a step failed (the frame loop is
// then skipped).
bool StartRunner();
// Seeds the C random generator, reads every chunk, makes the globals, prepares the game and
// starts it; true when the game started.
bool LoadAndStartGame();
// The main chunk pass over the game data image; true when every chunk was read.
bool LoadGameData();
// Prepares every resource kind in order; the first failure shows its text in a message box and
// answers false.
bool PrepareGame();
// Sets the display mode the game options ask for and opens the graphics device; false when the
// device cannot be opened.
bool Runner_InitGraphics();

// What the display-mode option codes ask for; -1 (size) or 255 (frequency, depth) is "unchanged".
struct DisplayModeRequest {
    int32_t width = -1;
    int32_t height = -1;
    int32_t frequency = 255;
    int32_t colourDepth = 255;
};
DisplayModeRequest Runner_DisplayModeFromCodes(int32_t resolutionCode, int32_t frequencyCode, int32_t depthCode);

// Stops the sound layer after a cycle (also part of the shutdown); may be called twice.
void Runner_EndGameCleanup();
// Frees every subsystem, in the order that keeps what one frees from being used by another.
void ShutdownRunner();
// Ends the process at once with `code`, removing what the runner made on disk first.
[[noreturn]] void Runner_Exit(int code);
