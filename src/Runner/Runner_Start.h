// The runner's start sequence and shutdown, called once per cycle of the program entry's restart
// loop: InitRunner, then StartRunner, then (after the frame loop) ShutdownRunner.
#pragma once

#include <cstddef>
#include <cstdint>

// The game data file, read whole; the image is kept for the whole run.
struct GameDataImage {
    uint8_t* data = nullptr;  // 16 bytes into its block, so nothing before it reads as a header
    size_t size = 0;
};

extern GameDataImage g_GameData;

// Initialises what needs no game data. Answers true.
bool InitRunner();
// Finds, reads and prepares the game and starts it; false when a step failed.
bool StartRunner();
// Locates and reads the game data file. Ends the process when there is no game.
void RunnerLoadGame();
// Asks the user for a game file; nullptr when none was chosen.
const char* Runner_ChooseGameFile();
// Reads a whole file into the game data image; false when it cannot be read.
bool Runner_ReadGameFile(const char* path);
void Runner_FreeGameData();
// Closes input files and stops the sound layer after a cycle.
void Runner_EndGameCleanup();
void ShutdownRunner();
// Ends the process at once with `code`, removing what the runner made on disk first.
[[noreturn]] void Runner_Exit(int code);
