// What the runner knows of the game from its general information: its name, flags and window size.
#pragma once

#include <cstdint>
#include <string>

struct GameInfo {
    std::string name;        // the game's name: names the save folder
    std::string configName;  // configuration name
    uint32_t flags = 2;      // low byte: window flags (0x01 borderless, 0x20 cursor, 0x40 resizable)
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
};

// Flags word bits.
constexpr uint32_t GAMEINFO_BORDERLESS = 0x01;
constexpr uint32_t GAMEINFO_SHOW_CURSOR = 0x20;
constexpr uint32_t GAMEINFO_RESIZABLE = 0x40;
constexpr uint32_t GAMEINFO_RESTRICTED_EXTERNALS = 0x1000;
constexpr uint32_t GAMEINFO_SAVE_IN_ROAMING = 0x2000;

extern GameInfo g_GameInfo;
