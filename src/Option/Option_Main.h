// The game's global options. Defaults hold until the data file's options are read.
#pragma once

#include <cstdint>

struct GameOptions {
    uint8_t startFullscreen = 0;
    uint8_t showCursor = 1;
    uint8_t altEnterToggles = 1;  // Alt+Enter switches between window and full screen
    // A read of a variable that was never set fails (the virtual machine reports it) instead of
    // giving 0.
    uint8_t reportUnsetVariables = 0;
};

extern GameOptions g_GameOptions;
