// Settings of section "DEFAULT" of the game's "options.ini": the orientation permissions and the
// debugger settings. Debug mode and trace go to the command-line settings they share a meaning
// with.
#pragma once

#include <cstdint>
#include <string>

class IniFile;

struct OptionsIniSettings {
    // Orientations the game allows; a missing key allows it.
    uint8_t orientLandscape = 1;
    uint8_t orientLandscapeFlipped = 1;
    uint8_t orientPortrait = 1;
    uint8_t orientPortraitFlipped = 1;
    // The authoring tool's debugger: use the new debugger, and where to announce the game.
    uint8_t newDebugger = 0;
    std::string debuggerAddress;
    int32_t debuggerPort = 0;
    // The TCP port the debugger server listens on ("DebugPort"; 0 lets the system choose one).
    int32_t debugServerPort = 6502;
};

extern OptionsIniSettings g_OptionsIni;

// Applies section "DEFAULT": each key is read as a decimal integer, non-zero meaning true; a key
// that is missing leaves its setting as it was. "Debug" sets the debug mode (non-zero also shows
// the debug overlay and routes physics assertions to the error report), "Trace" the trace
// setting, "NewDebugger" the new-debugger flag. "debugIP" is "address" or "address:port": the
// port after the last ":" (0 to 65535; another text keeps the previous port) also sets the
// new-debugger flag. "DebugPort" (0 to 65535) is the debugger server's port.
void Runner_ReadOptionsIni(const IniFile& ini);
