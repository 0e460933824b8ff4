/*
 * Reads the game's options file into g_OptionsIni and the shared g_Options. Keys are applied in a
 * fixed order, and a later one can override an earlier one: a port in "debugIP" turns on the new
 * debugger even after "NewDebugger" was read as 0. A port that does not parse is reported on the
 * console and the previous one stays.
 */
#include "Runner/Runner_OptionsIni.h"

#include <cstdlib>

#include "Base/Base_Console.h"
#include "Base/IniFile.h"
#include "Base/Base_CommandLineOptions.h"
#include "Services/Physics.h"
#include "Support/Support_ShownText.h"

OptionsIniSettings g_OptionsIni;

namespace {

constexpr const char* kSection = "DEFAULT";
constexpr uint32_t kDebugOverlayShown = 2;

// Passes the current value as the fallback for a missing key and reduces any non-zero number to 1.
uint8_t ReadFlag(const IniFile& ini, const char* key, uint8_t current)
{
    return ini.ReadInt(kSection, key, current) != 0 ? 1 : 0;
}

// A port number of decimal digits only, 0 to 65535; false for anything else.
bool ParsePort(const std::string& text, int32_t* port)
{
    // Five characters at most keeps strtol far from overflow; "65536" passes here and is refused
    // by the range check below. The output is written only on success, so callers can report the
    // port they keep.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > 65535)
        return false;
    *port = static_cast<int32_t>(value);
    return true;
}

void ReadDebuggerAddress(const char* text)
{
    std::string address = text;
    // With "host:6510" the port becomes 6510 and the address "host". Without a colon, both the
    // port and the new-debugger flag stay as they are.
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
        const std::string portText = address.substr(colon + 1);
        if (!ParsePort(portText, &g_OptionsIni.debuggerPort))
            DebugConsole.Output("debugIP: port \"%s\" is not a port number; keeping %d\n",
                                Support_ShownText(portText).c_str(), g_OptionsIni.debuggerPort);
        address.resize(colon);
        g_OptionsIni.newDebugger = 1;
    }
    g_OptionsIni.debuggerAddress = address;
    DebugConsole.Output("debugIP=%s Port=%d\n", Support_ShownText(g_OptionsIni.debuggerAddress).c_str(),
                        g_OptionsIni.debuggerPort);
}

}  // namespace

void Runner_ReadOptionsIni(const IniFile& ini)
{
    OptionsIniSettings& s = g_OptionsIni;
    // The fallback is 1 rather than the stored value, so a missing key allows the orientation.
    s.orientLandscape = ReadFlag(ini, "OrientLandscape", 1);
    s.orientLandscapeFlipped = ReadFlag(ini, "OrientLandscapeFlipped", 1);
    s.orientPortrait = ReadFlag(ini, "OrientPortrait", 1);
    s.orientPortraitFlipped = ReadFlag(ini, "OrientPortraitFlipped", 1);
    // This platform has no orientation hook to hand them to.

    if (ini.FindKey(kSection, "Debug") != nullptr) {
        // Reached only when the key exists, so debug mode set elsewhere does not bring up the
        // overlay by itself.
        g_Options.debugMode = ReadFlag(ini, "Debug", g_Options.debugMode);
        if (g_Options.debugMode) {
            // Other display bits (the audio debug of the command line) stay.
            g_Options.debugDisplayFlags |= kDebugOverlayShown;
            Physics_InstallAssertHandler();
        }
    }
    g_Options.trace = ReadFlag(ini, "Trace", g_Options.trace);
    s.newDebugger = ReadFlag(ini, "NewDebugger", s.newDebugger);

    if (ini.FindKey(kSection, "DebugPort") != nullptr) {
        const std::string text = ini.ReadString(kSection, "DebugPort", "");
        if (!ParsePort(text, &s.debugServerPort))
            DebugConsole.Output("DebugPort: \"%s\" is not a port number; keeping %d\n", Support_ShownText(text).c_str(),
                                s.debugServerPort);
    }
    if (ini.FindKey(kSection, "debugIP") != nullptr)
        ReadDebuggerAddress(ini.ReadString(kSection, "debugIP", ""));
}
