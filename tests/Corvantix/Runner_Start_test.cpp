/*
 * Follows the runner's start from the game file's path to a loaded game. The path gives the names
 * of the options and debug files beside it, the options text is parsed into global settings, and
 * loading a game ties these steps together. Further tests cover the display mode codes and the
 * order in which the builtin families register. The settings live in the globals g_OptionsIni and
 * g_Options, so the fixtures save them before a test and restore them afterwards, and loops over
 * INI texts reset g_OptionsIni before each read.
 */
#include "Corvantix/Runner_Start.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Base/IniFile.h"
#include "Code/Code_Function.h"
#include "Base/Base_CommandLineOptions.h"
#include "IO/Gamepad_Class.h"
#include "LoadSave/LoadSaveTestAreas.h"
#include "Corvantix/Runner_Functions.h"
#include "Runner/Runner_GameFile.h"
#include "Runner/Runner_OptionsIni.h"

namespace {

// An empty expected path means that none can be derived from the game path.
struct SidePathCase {
    const char* gamePath;
    const char* iniPath;
    const char* debugPath;
};

// The two paths follow separate rules: the INI path cuts at a separator and appends the file name,
// while the debug path swaps the extension and leaves every separator as it was. With
// "/home/me/demo\data.win" the first drops "demo\data.win" whole, the second keeps it up to the
// dot.
TEST(RunnerSidePaths, DerivedFromTheGamePath)
{
    const SidePathCase cases[] = {
        // The separator before the file name becomes "/" in the INI path.
        {"C:\\games\\demo\\data.win", "C:\\games\\demo/options.ini", "C:\\games\\demo\\data.zkdebug"},
        {"/home/me/demo/data.win", "/home/me/demo/options.ini", "/home/me/demo/data.zkdebug"},
        // The last "/" wins over a later "\".
        {"/home/me/demo\\data.win", "/home/me/options.ini", "/home/me/demo\\data.zkdebug"},
        // Only the file name's extension is replaced, never a dot in a folder name.
        {"/home/me/demo.v2/data", "/home/me/demo.v2/options.ini", ""},
        {"C:\\my.games\\data", "C:\\my.games/options.ini", ""},
        {"/home/me/demo.v2/data.win", "/home/me/demo.v2/options.ini", "/home/me/demo.v2/data.zkdebug"},
        {"/home/me/archive.tar.win", "/home/me/options.ini", "/home/me/archive.tar.zkdebug"},
        // A leading dot marks a hidden file, not an extension.
        {"/home/me/.data", "/home/me/options.ini", ""},
        // Without a separator there is no INI path.
        {"data.win", "", "data.zkdebug"},
        {"data", "", ""},
        {"", "", ""},
    };
    for (const SidePathCase& c : cases) {
        SCOPED_TRACE(c.gamePath);
        EXPECT_EQ(Runner_OptionsIniPath(c.gamePath), c.iniPath);
        EXPECT_EQ(Runner_DebugInfoPath(c.gamePath), c.debugPath);
    }
    // A null path counts as an empty one.
    EXPECT_EQ(Runner_OptionsIniPath(nullptr), "");
    EXPECT_EQ(Runner_DebugInfoPath(nullptr), "");
}

// A long path gives a longer INI path: nothing is cut or written past a buffer.
TEST(RunnerSidePaths, LongPathsGrow)
{
    // The folder has 3001 characters, so the INI path comes to 3013 with the 12 of "/options.ini".
    const std::string folder = "/" + std::string(3000, 'f');
    EXPECT_EQ(Runner_OptionsIniPath((folder + "/a").c_str()), folder + "/options.ini");
    EXPECT_EQ(Runner_DebugInfoPath((folder + "/a.b").c_str()), folder + "/a.zkdebug");
}

// Keeps the settings the INI reader writes and restores them.
class RunnerOptionsIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedIni = g_OptionsIni;
        m_debugMode = g_Options.debugMode;
        m_debugDisplayFlags = g_Options.debugDisplayFlags;
        m_trace = g_Options.trace;
        // Each test starts from the default settings, with the three options the INI can also
        // change at zero.
        g_OptionsIni = OptionsIniSettings{};
        g_Options.debugMode = 0;
        g_Options.debugDisplayFlags = 0;
        g_Options.trace = 0;
    }
    void TearDown() override
    {
        g_OptionsIni = m_savedIni;
        g_Options.debugMode = m_debugMode;
        g_Options.debugDisplayFlags = m_debugDisplayFlags;
        g_Options.trace = m_trace;
    }
    void Read(const char* text)
    {
        IniFile ini;
        // A failed ASSERT leaves only this helper, so the calling test would still go on to its
        // own checks.
        ASSERT_TRUE(ini.OpenFromString(text));
        Runner_ReadOptionsIni(ini);
    }

    OptionsIniSettings m_savedIni;
    uint8_t m_debugMode = 0;
    uint32_t m_debugDisplayFlags = 0;
    uint8_t m_trace = 0;
};

TEST_F(RunnerOptionsIniTest, MissingKeysAllowEveryOrientationAndKeepTheRest)
{
    // The starting values are the opposite of what a wrong read would leave: portrait goes from 0
    // to 1 because its key is missing, while the three ones must survive. "Debug=0" stands in
    // another section and must not count.
    g_OptionsIni.orientPortrait = 0;
    g_OptionsIni.newDebugger = 1;
    g_Options.debugMode = 1;
    g_Options.trace = 1;
    Read("[DEFAULT]\r\nOther=1\r\n[ELSEWHERE]\r\nDebug=0\r\n");
    EXPECT_EQ(g_OptionsIni.orientLandscape, 1);
    EXPECT_EQ(g_OptionsIni.orientLandscapeFlipped, 1);
    EXPECT_EQ(g_OptionsIni.orientPortrait, 1);
    EXPECT_EQ(g_OptionsIni.orientPortraitFlipped, 1);
    EXPECT_EQ(g_OptionsIni.newDebugger, 1);
    EXPECT_EQ(g_Options.debugMode, 1);
    EXPECT_EQ(g_Options.trace, 1);
    EXPECT_EQ(g_OptionsIni.debuggerAddress, "");
}

TEST_F(RunnerOptionsIniTest, KeysAreDecimalNonZeroMeaningTrue)
{
    // Debug=7 stores a plain 1 and adds flag 2 to the flags already there, so 16 becomes 18.
    g_Options.debugDisplayFlags = 16;  // "-audiodebug" stays
    Read("[DEFAULT]\nOrientLandscape=0\nOrientPortraitFlipped=0\nDebug=7\nTrace=-1\nNewDebugger=2\n");
    EXPECT_EQ(g_OptionsIni.orientLandscape, 0);
    EXPECT_EQ(g_OptionsIni.orientLandscapeFlipped, 1);
    EXPECT_EQ(g_OptionsIni.orientPortrait, 1);
    EXPECT_EQ(g_OptionsIni.orientPortraitFlipped, 0);
    EXPECT_EQ(g_Options.debugMode, 1);
    EXPECT_EQ(g_Options.debugDisplayFlags, 16u | 2u);
    EXPECT_EQ(g_Options.trace, 1);
    EXPECT_EQ(g_OptionsIni.newDebugger, 1);

    // Runs on the values the first read left at 1, which shows that a zero clears them and is not
    // treated like a missing key.
    Read("[DEFAULT]\nDebug=0\nTrace=0\nNewDebugger=0\n");
    EXPECT_EQ(g_Options.debugMode, 0);
    EXPECT_EQ(g_Options.trace, 0);
    EXPECT_EQ(g_OptionsIni.newDebugger, 0);
}

// The values expected after a read that began with port 1234 and the new-debugger flag at its
// default.
struct DebugIpCase {
    const char* text;
    const char* address;
    int32_t port;
    uint8_t newDebugger;
};

// A colon alone sets the new-debugger flag, even when the port after it is rejected. "host:12ab"
// is refused whole, not read as 12, and 65536 is one past the largest port number. Splitting at
// the last colon keeps the colons inside "[fe80::1]" in the address.
TEST_F(RunnerOptionsIniTest, DebugIpSplitsAtTheLastColon)
{
    const DebugIpCase cases[] = {
        {"[DEFAULT]\ndebugIP=192.168.1.20:6509\n", "192.168.1.20", 6509, 1},
        // Without ":" the port stays and the flag stays as "NewDebugger" left it.
        {"[DEFAULT]\ndebugIP=10.0.0.5\n", "10.0.0.5", 1234, 0},
        {"[DEFAULT]\nNewDebugger=1\ndebugIP=10.0.0.5\n", "10.0.0.5", 1234, 1},
        {"[DEFAULT]\ndebugIP=[fe80::1]:7000\n", "[fe80::1]", 7000, 1},
        // A port that is no port number keeps the previous one.
        {"[DEFAULT]\ndebugIP=host:65536\n", "host", 1234, 1},
        {"[DEFAULT]\ndebugIP=host:12ab\n", "host", 1234, 1},
        {"[DEFAULT]\ndebugIP=host:\n", "host", 1234, 1},
    };
    for (const DebugIpCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this reset a port or flag from the case before would pass for one that was kept.
        g_OptionsIni = OptionsIniSettings{};
        g_OptionsIni.debuggerPort = 1234;
        Read(c.text);
        EXPECT_EQ(g_OptionsIni.debuggerAddress, c.address);
        EXPECT_EQ(g_OptionsIni.debuggerPort, c.port);
        EXPECT_EQ(g_OptionsIni.newDebugger, c.newDebugger);
    }
}

// 6502 is the default of a fresh OptionsIniSettings, so it marks the cases where the key is
// missing or its value is refused. Zero is accepted as a port.
TEST_F(RunnerOptionsIniTest, DebugPortIsAPortNumberOrKeepsThePrevious)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"[DEFAULT]\nOther=1\n", 6502}, {"[DEFAULT]\nDebugPort=0\n", 0}, {"[DEFAULT]\nDebugPort=7001\n", 7001},
        {"[DEFAULT]\nDebugPort=65536\n", 6502}, {"[DEFAULT]\nDebugPort=-1\n", 6502}, {"[DEFAULT]\nDebugPort=x\n", 6502},
    };
    for (const auto& [text, port] : cases) {
        SCOPED_TRACE(text);
        g_OptionsIni = OptionsIniSettings{};
        Read(text);
        EXPECT_EQ(g_OptionsIni.debugServerPort, port);
    }
}

// In the expected mode, -1 for width and height and 255 for frequency and depth stand for "leave
// unchanged".
struct DisplayCase {
    int32_t resolution, frequency, depth;
    DisplayModeRequest expected;
};

// Each code is judged on its own: 7, -3, 1 leaves size and frequency unchanged but still gives a
// depth of 16. Code 6 is a valid resolution, 1600x1200, yet past the last frequency, which
// therefore stays 255.
TEST(RunnerDisplayMode, CodesGiveModesAndOthersLeaveThemUnchanged)
{
    const DisplayCase cases[] = {
        {1, 1, 1, {320, 240, 60, 16}},    {2, 2, 2, {640, 480, 70, 32}},      {3, 3, 0, {800, 600, 85, 255}},
        {4, 4, 3, {1024, 768, 100, 255}}, {5, 5, -1, {1280, 1024, 120, 255}}, {6, 6, 2, {1600, 1200, 255, 32}},
        {0, 0, 0, {-1, -1, 255, 255}},    {7, -3, 1, {-1, -1, 255, 16}},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << "/" << c.frequency << "/" << c.depth);
        const DisplayModeRequest mode = Runner_DisplayModeFromCodes(c.resolution, c.frequency, c.depth);
        EXPECT_EQ(mode.width, c.expected.width);
        EXPECT_EQ(mode.height, c.expected.height);
        EXPECT_EQ(mode.frequency, c.expected.frequency);
        EXPECT_EQ(mode.colourDepth, c.expected.colourDepth);
    }
}

TEST(RunnerFunctions, LabelsComeInOrderOnOneLine)
{
    testing::internal::CaptureStdout();
    InitCVLFunctions();
    // Runs inside the capture, so a gamepad line logged here would be filtered out as well.
    Gamepad_Release();
    // The gamepads made at the end of their family log a line each; the push family announces itself
    // within the "Shaders.." group.
    const std::string out =
        std::regex_replace(testing::internal::GetCapturedStdout(), std::regex("GAMEPAD: [^\n]*\n"), "");
    // The whole text is compared, so an extra, missing or moved family fails. "DPlay.." would show
    // between "Sound.." and "Physics..".
    EXPECT_EQ(out, "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS.."
                   "Sound..Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...\nZuka..Fini\n");
    // The particle family stands between the 3-D and the Misc families.
    int32_t last = -1;
    // Ids follow the order of registration, so neighbouring ids prove that nothing registers
    // between these two builtins.
    int32_t next = -1;
    ASSERT_TRUE(Code_Function_Find("effect_clear", &last));
    ASSERT_TRUE(Code_Function_Find("event_inherited", &next));
    EXPECT_EQ(next, last + 1);
    // The multiplayer family belongs to the natively built game only.
    EXPECT_FALSE(Code_Function_Find("mplay_init_ipx", &next));
}

// A game file in the game folder with "options.ini" and a debug-information file beside it.
class RunnerLoadGameTest : public ::testing::Test {
protected:
    // Frees the game even when a failed ASSERT ended the test early. After a test that has already
    // freed it, this is a second call, which must do no harm.
    void TearDown() override
    {
        Runner_FreeGameData();
        g_OptionsIni = m_savedIni;
        g_Options.trace = m_trace;
    }

    CLoadSaveTestAreas m_areas;
    // These initialisers run as the fixture is built, before the test body, and so hold the
    // settings from before the load.
    OptionsIniSettings m_savedIni = g_OptionsIni;
    uint8_t m_trace = g_Options.trace;
};

TEST_F(RunnerLoadGameTest, ReadsTheGameAndItsSideFilesFromTheGameFolder)
{
    // The explicit length keeps the zero bytes, at which a plain literal would end. A 4-byte word,
    // a little-endian size of 4 and 4 bytes of content make the 12 bytes that the log line
    // reports.
    const std::string game("FORM\x04\0\0\0ABCD", 12);
    const std::string debug("FORM\0\0\0\0", 8);
    CLoadSaveTestAreas::Put(m_areas.Game() + "/data.win", game);
    CLoadSaveTestAreas::Put(m_areas.Game() + "/data.zkdebug", debug);
    CLoadSaveTestAreas::Put(m_areas.Game() + "/options.ini", "[DEFAULT]\r\nTrace=1\r\ndebugIP=127.0.0.1:6600\r\n");
    // Starts at zero so that the 1 checked below can only come from "options.ini".
    g_Options.trace = 0;

    testing::internal::CaptureStdout();
    RunnerLoadGame();
    const std::string out = testing::internal::GetCapturedStdout();

    const std::string path = m_areas.Game() + "/data.win";
    EXPECT_STREQ(g_GameFilePath, path.c_str());
    ASSERT_EQ(g_GameData.size, game.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_GameData.data), g_GameData.size), game);
    EXPECT_EQ(g_DebugInfo.size, debug.size());
    EXPECT_EQ(g_DebugInfo.path, m_areas.Game() + "/data.zkdebug");
    EXPECT_EQ(g_Options.trace, 1);
    EXPECT_EQ(g_OptionsIni.debuggerPort, 6600);
    ASSERT_NE(Runner_OptionsIni(), nullptr);
    EXPECT_NE(out.find("RunnerLoadGame() - " + path + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Checking if INIFile " + m_areas.Game() + "/options.ini Exists\n"), std::string::npos);
    EXPECT_NE(out.find("Loaded File " + path + "(12)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("IFF wad found\n"), std::string::npos) << out;

    Runner_FreeGameData();
    EXPECT_EQ(g_GameData.data, nullptr);
    EXPECT_EQ(g_DebugInfo.data, nullptr);
}

// "MROF" is "FORM" reversed, and the file is still taken for a container. No side files are
// written here, so the missing INI file is logged and no debug data is loaded.
TEST_F(RunnerLoadGameTest, ContainerWordInTheOtherByteOrderIsReported)
{
    CLoadSaveTestAreas::Put(m_areas.Game() + "/data.win", std::string("MROF\0\0\0\0", 8));

    testing::internal::CaptureStdout();
    RunnerLoadGame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("!!!!No INI File " + m_areas.Game() + "/options.ini\n"), std::string::npos) << out;
    EXPECT_NE(out.find("IFF wad found\n"), std::string::npos) << out;
    EXPECT_EQ(g_DebugInfo.data, nullptr);
}

}  // namespace
