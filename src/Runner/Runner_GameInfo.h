// What the runner knows of the game from its general information: its names, flags, window size
// and the other fields of the general-information chunk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameInfo {
    std::string name;         // the game's name: names the save folder
    std::string displayName;  // the name the debug overlay shows
    std::string configName;   // configuration name
    uint32_t flags = 2;       // low byte: window flags (0x01 full screen, 0x20 cursor, 0x40 resizable)
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
    int32_t appSurfaceWidth = 800;  // the application surface starts at the window size
    int32_t appSurfaceHeight = 480;
    uint8_t debugger = 1;  // 0: the debugger server may start
    uint8_t version = 0;   // layout version of the general information (0: none read)
    uint32_t gameId = 0;
    uint32_t reserved[4] = {};    // held, not interpreted
    int32_t lastInstanceId = 0;   // instances made at run time count on from here
    int32_t lastTileId = 0;       // tiles made at run time count on from here
    uint64_t value64 = 0;         // held, not interpreted
    uint64_t optionBits = ~0ull;  // all bits set unless the file gives them
    uint32_t steamAppId = 0;
    std::vector<int32_t> roomOrder;  // room indices in the order the game plays them
};

// Flags word bits.
// The game starts in full screen (its window has no border); "-inawindow" clears it at load.
constexpr uint32_t GAMEINFO_FULLSCREEN = 0x01;
constexpr uint32_t GAMEINFO_SHOW_CURSOR = 0x20;
constexpr uint32_t GAMEINFO_RESIZABLE = 0x40;
constexpr uint32_t GAMEINFO_RESTRICTED_EXTERNALS = 0x1000;
constexpr uint32_t GAMEINFO_SAVE_IN_ROAMING = 0x2000;

extern GameInfo g_GameInfo;
