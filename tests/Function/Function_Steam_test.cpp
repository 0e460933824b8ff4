// The Steam family with Steam off (the game has no app id): its registration, the defaults every
// builtin answers, and the argument checks that come first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_Steam.h"
#include "Steam/Steam.h"

namespace {

using ::testing::HasSubstr;

// Nothing is added to the base fixture because Steam must stay off. The later tests pass handler
// functions straight to CallHandlerDirect, so they do not need the names in the function table and
// can run in any order.
class SteamOff : public FunctionTest {};

TEST_F(SteamOff, TheFamilyRegistersInOrderWithoutStartingSteam)
{
    // The size of the table is kept so that the names added below can be cut off again at the end.
    const int32_t before = Code_Function_Count();
    // Output is captured around the registration alone. Anything printed would mean that
    // registering had tried to start Steam or had complained about it.
    testing::internal::CaptureStdout();
    Function_SteamRegister();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(Steam_IsInitialised());
    // The second number is the argument count. The -1 of steam_initialised stands for any number
    // of arguments, which the last test exercises with none, one and two.
    const RegisteredBuiltin rows[] = {
        {"steam_activate_overlay", 1}, {"steam_is_overlay_enabled", 0}, {"steam_is_overlay_activated", 0},
        {"steam_get_persona_name", 0}, {"steam_initialised", -1}, {"steam_is_cloud_enabled_for_app", 0},
        {"steam_is_cloud_enabled_for_account", 0}, {"steam_file_persisted", 1}, {"steam_get_quota_total", 0},
        {"steam_get_quota_free", 0}, {"steam_file_write", 3}, {"steam_file_write_file", 2}, {"steam_file_read", 1},
        {"steam_file_delete", 1}, {"steam_file_exists", 1}, {"steam_file_size", 1}, {"steam_file_share", 1},
        {"steam_publish_workshop_file", 4}, {"steam_is_screenshot_requested", 0}, {"steam_send_screenshot", 3},
        {"steam_is_user_logged_on", 0}, {"steam_get_user_steam_id", 0}, {"steam_set_achievement", 1},
        {"steam_get_achievement", 1}, {"steam_clear_achievement", 1}, {"steam_set_stat_int", 2},
        {"steam_set_stat_float", 2}, {"steam_set_stat_avg_rate", 3}, {"steam_get_stat_int", 1},
        {"steam_get_stat_float", 1}, {"steam_get_stat_avg_rate", 1}, {"steam_reset_all_stats", 0},
        {"steam_reset_all_stats_achievements", 0}, {"steam_stats_ready", 0}, {"steam_create_leaderboard", 3},
        {"steam_upload_score", 2}, {"steam_download_scores_around_user", 3}, {"steam_download_scores", 3},
        {"steam_download_friends_scores", 1},
    };
    ExpectRegisteredInOrder(rows);
    // This comes after the comparison, which needs the rows in place. A fatal failure inside the
    // helper leaves only the helper, so the table is cut back to its old size even then.
    Code_Function_Truncate(before);
}

// Each builtin with arguments of the right kinds answers its default; with a wrong kind or count
// the check reports first and the default stays.
TEST_F(SteamOff, EveryBuiltinAnswersItsDefaultAfterItsArgumentCheck)
{
    // The handler is held as a function pointer, so a row has no name to print. The error text and
    // the row number identify it in a failure.
    struct Case {
        BuiltinHandler handler;
        std::vector<ScriptValue> args;
        const char* error;  // "" for none
        bool text;          // the default is ""
    };
    // The table is not const because the arguments are moved out of it. steam_initialised has no
    // row, as it answers 0 instead of -1 and checks nothing. Some wrong rows put the bad value
    // late, such as the number in the fourth place of F_SteamPublishWorkshopFile, to show that the
    // check goes beyond the first argument. F_SteamUploadScore gets its two arguments swapped for
    // the same reason.
    Case cases[] = {
        {F_SteamActivateOverlay, {R(1)}, "", false},
        {F_SteamActivateOverlay, {S("1")}, "Illegal argument type", false},
        {F_SteamActivateOverlay, {}, "Illegal argument count", false},
        {F_SteamIsOverlayEnabled, {}, "", false},
        {F_SteamIsOverlayEnabled, {R(1)}, "Illegal argument count", false},
        {F_SteamIsOverlayActivated, {}, "", false},
        {F_SteamGetPersonaName, {}, "", true},
        {F_SteamGetPersonaName, {R(0)}, "Illegal argument count", true},
        {F_SteamIsCloudEnabledForApp, {}, "", false},
        {F_SteamIsCloudEnabledForAccount, {}, "", false},
        {F_SteamFilePersisted, {S("f")}, "", false},
        {F_SteamGetQuotaTotal, {}, "", false},
        {F_SteamGetQuotaFree, {}, "", false},
        {F_SteamFileWrite, {S("f"), S("data"), R(4)}, "", false},
        {F_SteamFileWrite, {S("f"), R(1), R(4)}, "Illegal argument type", false},
        {F_SteamFileWriteFile, {S("f"), S("local")}, "", false},
        {F_SteamFileRead, {S("f")}, "", true},
        {F_SteamFileRead, {R(1)}, "Illegal argument type", true},
        {F_SteamFileDelete, {S("f")}, "", false},
        {F_SteamFileExists, {S("f")}, "", false},
        {F_SteamFileSize, {S("f")}, "", false},
        {F_SteamFileShare, {S("f")}, "", false},
        {F_SteamPublishWorkshopFile, {S("f"), S(""), S("t"), S("d")}, "", false},
        {F_SteamPublishWorkshopFile, {S("f"), S(""), S("t"), R(0)}, "Illegal argument type", false},
        {F_SteamIsScreenshotRequested, {}, "", false},
        {F_SteamSendScreenshot, {S("s.png"), R(1), R(1)}, "", false},
        {F_SteamIsUserLoggedOn, {}, "", false},
        {F_SteamGetUserSteamId, {}, "", false},
        {F_SteamSetAchievement, {S("a")}, "", false},
        {F_SteamSetAchievement, {R(1)}, "Illegal argument type", false},
        {F_SteamSetAchievement, {S("a"), S("b")}, "Illegal argument count", false},
        {F_SteamGetAchievement, {S("a")}, "", false},
        {F_SteamClearAchievement, {S("a")}, "", false},
        {F_SteamSetStatInt, {S("a"), R(2.5)}, "", false},
        {F_SteamSetStatInt, {S("a"), S("2")}, "Illegal argument type", false},
        {F_SteamSetStatFloat, {S("a"), R(2.5)}, "", false},
        {F_SteamSetStatAvgRate, {S("a"), R(1), R(2)}, "", false},
        {F_SteamGetStatInt, {S("a")}, "", false},
        {F_SteamGetStatFloat, {S("a")}, "", false},
        {F_SteamGetStatAvgRate, {S("a")}, "", false},
        {F_SteamResetAllStats, {}, "", false},
        {F_SteamResetAllStatsAchievements, {}, "", false},
        {F_SteamStatsReady, {}, "", false},
        {F_SteamCreateLeaderboard, {S("b"), R(1), R(1)}, "", false},
        {F_SteamUploadScore, {S("b"), R(1)}, "", false},
        {F_SteamUploadScore, {R(1), S("b")}, "Illegal argument type", false},
        {F_SteamDownloadScoresAroundUser, {S("b"), R(-1), R(1)}, "", false},
        {F_SteamDownloadScores, {S("b"), R(1), R(10)}, "", false},
        {F_SteamDownloadFriendsScores, {S("b")}, "", false},
    };
    for (Case& c : cases) {
        // The difference of the two addresses is the row number, which works because c is a
        // reference into the array and not a copy.
        SCOPED_TRACE(std::to_string(&c - cases) + " " + c.error);
        // The call frees the arguments.
        CValueHolder result(CallHandlerDirect(c.handler, std::move(c.args)));
        // An empty text is a string value whose pointer is null, so the pointer is tested and not
        // the characters. Both text builtins, the persona name and the file read, must answer this
        // even when their arguments are refused.
        if (c.text) {
            EXPECT_EQ(result->kind, VALUE_STRING);
            EXPECT_EQ(result->text, nullptr);
        } else {
            // The default is -1 for yes or no questions too, such as steam_file_exists, and not 0.
            // Changing it would change what scripts see while Steam is off.
            EXPECT_EQ(result->kind, VALUE_REAL);
            EXPECT_EQ(result->real, -1);
        }
        // The error is taken once per row, so a message cannot carry over into the next row. A row
        // without an expected error must leave nothing at all.
        const std::string error = TakeError();
        if (c.error[0] != '\0')
            EXPECT_THAT(error, HasSubstr(c.error));
        else
            EXPECT_EQ(error, "");
    }
}

TEST_F(SteamOff, InitialisedTakesAnyArgumentsAndChecksNone)
{
    // The loop calls the handler with no argument, then with a number, then with a number and a
    // string. A check on count or kind would report at least one of these.
    for (size_t count = 0; count < 3; ++count) {
        std::vector<ScriptValue> args;
        for (size_t i = 0; i < count; ++i)
            args.push_back(i == 0 ? R(1) : S("x"));
        CValueHolder result(CallHandlerDirect(F_SteamInitialised, std::move(args)));
        EXPECT_EQ(result->kind, VALUE_REAL);
        // The answer is 0, a plain no, where the other builtins answer -1 or an empty text.
        EXPECT_EQ(result->real, 0);
        EXPECT_EQ(TakeError(), "");
    }
}

}  // namespace
