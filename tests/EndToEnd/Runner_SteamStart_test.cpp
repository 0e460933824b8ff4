// Steam's start against no library, a library lacking an entry point and the stand-in library:
// what is written, loaded and printed, and the order of the calls from start to shutdown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EndToEnd/SteamRunSupport.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const char kProbe[] =
    "show_debug_message('init ' + string(steam_initialised()) + ' ' + string(steam_initialised(1, 'x')));\n"
    "show_debug_message('achievement ' + string(steam_set_achievement('a')));\n"
    "show_debug_message('persona [' + steam_get_persona_name() + ']');\n"
    "show_debug_message('download ' + string(steam_download_scores('b', 1, 10)));\n";

// The complete library is offered here, so only the app id of 0 can be what keeps Steam off.
TEST_F(SteamRunTest, WithoutAnAppIdNothingIsWrittenLoadedOrPrinted)
{
    UseLibrary(TestPath_FakeSteam());
    // The added line passes a number where a name is expected. The argument is checked even with
    // Steam off: the error is printed, the call gives -1 and the game still exits with 0.
    const std::string game =
        PackGame(0, std::string(kProbe) + "show_debug_message('wrong kind ' + string(steam_set_achievement(1)));\n", "",
                 "", 2);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    EXPECT_EQ(RunGame(game), 0) << Output();
    EXPECT_FALSE(std::filesystem::exists(Bin() + "/steam_appid.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/steam.log"));
    EXPECT_THAT(Debug(), Not(HasSubstr("Steam")));
    std::string missing;
    EXPECT_TRUE(InOrder(Messages(),
                        {"init 0 0\n", "achievement -1\n", "persona []\n", "download -1\n", "Illegal argument type",
                         "wrong kind -1\n"},
                        &missing))
        << missing << "\n" << Messages();
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

// UseLibrary is deliberately not called, so the load itself fails.
TEST_F(SteamRunTest, WithoutTheLibraryTheAppIdIsWrittenAndSteamStaysOff)
{
    const std::string game = PackGame(480, kProbe, "", "", 2);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    EXPECT_EQ(RunGame(game), 0) << Output();
    EXPECT_EQ(ReadWhole(Bin() + "/steam_appid.txt"), "480");
    std::string missing;
    // The id file comes before Steam_Init, because the Steam library looks for it while it starts.
    // The load error is matched only up to "error ", so the detail after it may differ.
    EXPECT_TRUE(InOrder(Debug(),
                        {"steamfile:" + Bin() + "/steam_appid.txt\n", "Steam_Init\n",
                         "ERROR: Failed to load libsteam_api.so error ",
                         "SteamInit failed: Error loading libsteam_api.so\n"},
                        &missing))
        << missing << "\n" << Debug();
    EXPECT_TRUE(InOrder(Messages(), {"init 0 0\n", "achievement -1\n", "persona []\n", "download -1\n"}, &missing))
        << missing << "\n" << Messages();
    // A start that failed has nothing to shut down.
    EXPECT_THAT(Debug(), Not(HasSubstr("Steam_Shutdown")));
}

TEST_F(SteamRunTest, ALibraryLackingAnEntryPointIsNamedOnceAndSteamStaysOff)
{
    UseLibrary(TestPath_FakeSteamLacking());
    const std::string game = PackGame(480, kProbe, "", "", 2);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    EXPECT_EQ(RunGame(game), 0) << Output();
    const std::string debug = Debug();
    // The search for functions reports one failure, not a line for each later lookup.
    EXPECT_EQ(Count(debug, "ERROR: Failed to find function"), 1u) << debug;
    EXPECT_THAT(debug, HasSubstr("ERROR: Failed to find function SteamAPI_ISteamScreenshots_AddScreenshotToLibrary error "));
    EXPECT_THAT(debug, HasSubstr("SteamInit failed: Failed to find steam api functions\n"));
    // Nothing of the library was called.
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/steam.log"));
    EXPECT_THAT(Messages(), HasSubstr("init 0 0\n"));
}

TEST_F(SteamRunTest, SteamStartsPollsEveryFrameAndShutsDownInOrder)
{
    UseLibrary(TestPath_FakeSteam());
    const std::string game = PackGame(480, kProbe, "", "", 3);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // The name holds spaces and double quotes to show that it reaches the game unchanged.
    EXPECT_EQ(RunGame(game, "persona Ann \"the\" Brave\n"), 0) << Output();
    EXPECT_EQ(ReadWhole(Bin() + "/steam_appid.txt"), "480");
    std::string missing;
    // Manual dispatch can only be set up after SteamAPI_Init has succeeded, and the pipe is what
    // callbacks are then polled from, so the order matters as well as the presence of the calls.
    EXPECT_TRUE(InOrder(SteamLog(),
                        {"SteamAPI_Init\n", "SteamAPI_ManualDispatch_Init\n", "SteamAPI_GetHSteamPipe\n",
                         "RequestCurrentStats\n", "HookScreenshots 1\n", "SteamAPI_Shutdown\n"},
                        &missing))
        << missing << "\n" << SteamLog();
    EXPECT_EQ(Count(SteamLog(), "SteamAPI_Shutdown"), 1u);
    // With manual dispatch each callback fetched must be freed before the next is asked for.
    EXPECT_THAT(SteamLog(), Not(HasSubstr("without FreeLastCallback")));
    EXPECT_TRUE(InOrder(Debug(), {"Steam_Init\n", "Steam_Shutdown\n"}, &missing)) << missing << "\n" << Debug();
    // Statistics have not arrived: the achievement is refused with 0.
    EXPECT_TRUE(InOrder(Messages(), {"init 1 1\n", "achievement 0\n", "persona [Ann \"the\" Brave]\n"}, &missing))
        << missing << "\n" << Messages();
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

}  // namespace
