// The user, overlay, achievement and statistics builtins against the stand-in Steam library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EndToEnd/SteamRunSupport.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Statistics arrive on frame 3 (those of another game on frame 2 are ignored); the game changes
// them on frame 4, the overlay opens on frame 5.
TEST_F(SteamRunTest, StatisticsWaitForSteamAndChangesAreStoredOncePerFrame)
{
    UseLibrary(TestPath_FakeSteam());
    // These calls run before any statistics have arrived, so all three give 0, even for 'kept',
    // which the script below sets to 7.
    const std::string create =
        "show_debug_message('early ' + string(steam_stats_ready()) + ' ' + string(steam_set_stat_int('a', 1)) + ' ' + "
        "string(steam_get_stat_int('kept')));\n";
    // The values sit on edges. 2.5 is stored as 2 and 3.5 as 4, so halves go to the even
    // neighbour, while overlay page 5.9 is cut to 5. Pages 6 and -1 are out of range and give 0,
    // hence "pages 1001".
    const std::string step =
        "if (frames == 2) show_debug_message('other game ' + string(steam_stats_ready()));\n"
        "if (frames == 4) {\n"
        "  show_debug_message('ready ' + string(steam_stats_ready()));\n"
        "  show_debug_message('set ' + string(steam_set_stat_int('a', 2.5)) + string(steam_set_stat_int('b', 3.5)) + "
        "string(steam_set_stat_float('f', 0.25)) + string(steam_set_stat_avg_rate('r', 10, 4)) + "
        "string(steam_set_achievement('win')) + string(steam_clear_achievement('lose')));\n"
        "  show_debug_message('get ' + string(steam_get_stat_int('a')) + ' ' + string(steam_get_stat_int('kept')) + ' ' + "
        "string(steam_get_stat_float('f')) + ' ' + string(steam_get_stat_avg_rate('r')) + ' ' + "
        "string(steam_get_stat_int('none')) + ' ' + string(steam_get_achievement('win')) + ' ' + "
        "string(steam_get_achievement('lose')) + ' ' + string(steam_get_achievement('none')));\n"
        "  show_debug_message('pages ' + string(steam_activate_overlay(5.9)) + string(steam_activate_overlay(6)) + "
        "string(steam_activate_overlay(-1)) + string(steam_activate_overlay(0)));\n"
        "  show_debug_message('overlay ' + string(steam_is_overlay_enabled()) + string(steam_is_overlay_activated()));\n"
        "  show_debug_message('user ' + string(steam_is_user_logged_on()) + ' ' + "
        "string(steam_get_user_steam_id() == 18014398509481984) + ' ' + string(steam_get_user_steam_id() > 0));\n"
        "}\n"
        "if (frames == 6) show_debug_message('overlay now ' + string(steam_is_overlay_activated()));\n"
        "if (frames == 8) show_debug_message('reset ' + string(steam_reset_all_stats()) + "
        "string(steam_reset_all_stats_achievements()));\n";
    const std::string game = PackGame(480, create, step, "", 12);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // A callback line gives the frame, the kind, then for statistics the result and the game's id.
    // Results 1, 8 and 2 lead to the success, validation and error lines. The user id is 2^54 + 1,
    // which a double cannot hold: it becomes 2^54, the number the step code compares with.
    const char* script =
        "steam_id 18014398509481985\n"
        "stat kept 7\n"
        "store_refusals 1\n"
        "callback 2 stats_received 1 999\n"
        "callback 3 stats_received 1 480\n"
        "callback 5 overlay 1\n"
        "callback 6 stats_stored 1 480\n"
        "callback 6 stats_stored 8 480\n"
        "callback 6 stats_stored 2 480\n"
        "callback 6 stats_stored 1 77\n"
        "callback 7 achievement_stored 480\n";
    EXPECT_EQ(RunGame(game, script), 0) << Output();
    const std::string messages = Messages();
    std::string missing;
    // Digits printed without a space are separate results: "set 111111" is six calls that each
    // gave 1. The rate 10 / 4 = 2.5 prints as 2.50, and unknown names read as 0.
    EXPECT_TRUE(InOrder(messages,
                        {"early 0 0 0\n", "other game 0\n", "ready 1\n", "set 111111\n",
                         "get 2 7 0.25 2.50 0 1 0 0\n", "pages 1001\n", "overlay 10\n", "user 1 1 1\n",
                         "overlay now 1\n", "reset 11\n"},
                        &missing))
        << missing << "\n" << messages;
    const std::string log = SteamLog();
    // The changes of frame 4 are stored on frame 5. That store is refused by store_refusals, so
    // they stay pending and go out on frame 6. The resets of frame 8 are likewise stored on frame
    // 9.
    EXPECT_TRUE(InOrder(log,
                        {"SetStatInt32 a 2\n", "SetStatInt32 b 4\n", "SetStatFloat f 0.25\n",
                         "UpdateAvgRateStat r 10 4\n", "SetAchievement win\n", "ClearAchievement lose\n",
                         "ActivateGameOverlay Achievements\n", "ActivateGameOverlay Friends\n",
                         "StoreStats frame 5 refused\n", "StoreStats frame 6 accepted\n", "ResetAllStats 0\n",
                         "ResetAllStats 1\n", "StoreStats frame 9 accepted\n"},
                        &missing))
        << missing << "\n" << log;
    // One store a frame for all the changes of frame 4, again after the refusal, and one after the resets.
    EXPECT_EQ(Count(log, "StoreStats"), 3u) << log;
    // Only pages 5 and 0 reach the library; the two out of range are turned away before it.
    EXPECT_EQ(Count(log, "ActivateGameOverlay"), 2u) << log;
    const std::string debug = Debug();
    // The answer for game 999 must not print this line.
    EXPECT_EQ(Count(debug, "Received stats and achievements from Steam\n"), 1u) << debug;
    // The second "StoreStats called" is the retry of frame 6: it follows that frame's stored
    // results and precedes the achievement line of frame 7. So within a frame the callbacks are
    // handled before the store, and a refused store prints its line too.
    EXPECT_TRUE(InOrder(debug,
                        {"Steam overlay now active\n", "StoreStats called\n", "StoreStats - success\n",
                         "StoreStats - some failed to validate\n", "Error storing stats\n", "StoreStats called\n",
                         "achievement store SUCCESS\n"},
                        &missing))
        << missing << "\n" << debug;
    // The stored result of another game prints nothing.
    EXPECT_EQ(Count(debug, "StoreStats - success"), 1u) << debug;
    EXPECT_FALSE(HasSanitizerReport(Output())) << Output();
}

TEST_F(SteamRunTest, AFailedStatisticsRequestLeavesThemNotReady)
{
    UseLibrary(TestPath_FakeSteam());
    // Frame 4 is two frames after the failed answer, so the 0 for ready is not merely an answer
    // still on its way.
    const std::string game = PackGame(
        480, "", "if (frames == 4) show_debug_message('ready ' + string(steam_stats_ready()) + ' ' + string(steam_set_achievement('x')));",
        "", 5);
    ASSERT_FALSE(game.empty()) << m_packOutput;
    // The id is the game's own, 480, so it is the result 2 and not the id that makes the answer
    // fail.
    EXPECT_EQ(RunGame(game, "callback 2 stats_received 2 480\n"), 0) << Output();
    EXPECT_THAT(Messages(), HasSubstr("ready 0 0\n"));
    EXPECT_THAT(Debug(), HasSubstr("RequestStats - failed: 2\n"));
    // The refused achievement must not count as a change, or a store would follow on the next
    // frame.
    EXPECT_THAT(SteamLog(), Not(HasSubstr("StoreStats")));
}

}  // namespace
