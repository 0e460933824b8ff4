// Settings of the command line, one global record for the process. ParseCommandLine resets the
// settings it owns and applies every option in order.
#pragma once

#include <cstdint>

struct CommandLineOptions {
    uint8_t debugMode = 0;
    uint32_t debugDisplayFlags = 0;  // 2: overlay shown, 16: audio debug
    uint8_t trace = 0;
    uint8_t extensionsOff = 0;
    uint8_t showErrors = 1;
    uint8_t useBytecode = 1;  // 0 with "-oldexec"
    uint8_t audioOff = 0;
    uint8_t forceWindowed = 0;
    char* exitGamePath = nullptr;  // "-exit", kept only
    char* folderPath = nullptr;    // "-dir", kept only
    uint8_t record = 0;
    uint8_t playback = 0;
    char* recordPath = nullptr;  // shared by "-record" and "-playback"
    uint8_t restrictedExternals = 0;
    uint8_t softwareVertexProcessing = 0;
    uint8_t intelClearWorkaround = 0;
    uint8_t intelBufferWorkaround = 0;
    uint8_t vanillaGraphics = 0;
    uint8_t outputLog = 0;
    char* outputLogPath = nullptr;
    uint8_t verbose = 0;  // "-verbose": the debug log goes to the standard error
    uint8_t debugOutputLog = 0;
    char* debugOutputLogPath = nullptr;
};

extern CommandLineOptions g_Options;

// Full path of the game data file (memory manager), or nullptr.
extern char* g_GameFilePath;
// Replaces the game file path by a copy of `path` (nullptr clears it).
void Runner_SetGameFilePath(const char* path);
