// Run state that the builtin variables of the game read and write and that no other component
// keeps yet: health, the caption settings of score, lives and health, the frame rate the last frame allows and the scripts' working directory. Reset once per program
// cycle. Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct VariableRunGlobals {
    double health = 100;
    uint8_t showScore = 1;
    uint8_t showLives = 0;
    uint8_t showHealth = 0;
    uint8_t scoreDisplayAssigned = 0;  // the game set show_score itself
    std::string captionScore = "Score: '";
    std::string captionLives = "Lives: ";
    std::string captionHealth = "Health: ";
    double fpsReal = 0;
};

extern VariableRunGlobals g_VariableRun;

// Every field back to its start value (the working directory is kept: it is derived once).
void Variable_ResetRunGlobals();

// The game's lives and health, as the builtin variables and the actions set them: when the value
// was above 0 and is 0 or less now, every active instance runs its no-more-lives event (other 6) or
// no-more-health event (other 9).
void Variable_SetLives(int32_t lives);
void Variable_SetHealth(double health);

// The folder of the game data file: the path up to and including its last "/" (or, without one,
// its last "\"); "" when it has neither. Derived from the first path given only; later calls keep
// it. Logs the folder between two lines of "#".
void Variable_InitWorkingDirectory(const char* gameFilePath);
const char* Variable_GetWorkingDirectory();
// Forgets the working directory (end of a program cycle, tests).
void Variable_FreeWorkingDirectory();
