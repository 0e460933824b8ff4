// The Steam family's registration, its shared handler start, and the overlay, user, achievement
// and statistics builtins.
#include "Function/Function_Steam.h"

#include "Steam/Steam.h"

namespace {

// Connects script calls to the Steam layer through a table that pairs a script name with its
// handler and argument count. Registration starts Steam and then walks the table, which also names
// handlers defined in Function_SteamFiles.cpp. A called handler usually runs Function_SteamBegin,
// which presets the result and decides whether the layer may be asked, and then overwrites that
// result with the layer's answer. Two templates cover the common shapes, no argument and one name.
// No state is kept here, so Steam's state is asked anew on each call.
struct SteamBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

// A count here must agree with the one the handler passes to Function_SteamBegin, so a change of
// signature touches both places: steam_file_write has 3 here and 3 in its handler. The -1 of
// steam_initialised goes with a handler that checks no count.
constexpr SteamBuiltin kSteamBuiltins[] = {
    {"steam_activate_overlay", F_SteamActivateOverlay, 1},
    {"steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0},
    {"steam_is_overlay_activated", F_SteamIsOverlayActivated, 0},
    {"steam_get_persona_name", F_SteamGetPersonaName, 0},
    {"steam_initialised", F_SteamInitialised, -1},
    {"steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0},
    {"steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0},
    {"steam_file_persisted", F_SteamFilePersisted, 1},
    {"steam_get_quota_total", F_SteamGetQuotaTotal, 0},
    {"steam_get_quota_free", F_SteamGetQuotaFree, 0},
    {"steam_file_write", F_SteamFileWrite, 3},
    {"steam_file_write_file", F_SteamFileWriteFile, 2},
    {"steam_file_read", F_SteamFileRead, 1},
    {"steam_file_delete", F_SteamFileDelete, 1},
    {"steam_file_exists", F_SteamFileExists, 1},
    {"steam_file_size", F_SteamFileSize, 1},
    {"steam_file_share", F_SteamFileShare, 1},
    {"steam_publish_workshop_file", F_SteamPublishWorkshopFile, 4},
    {"steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0},
    {"steam_send_screenshot", F_SteamSendScreenshot, 3},
    {"steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0},
    {"steam_get_user_steam_id", F_SteamGetUserSteamId, 0},
    {"steam_set_achievement", F_SteamSetAchievement, 1},
    {"steam_get_achievement", F_SteamGetAchievement, 1},
    {"steam_clear_achievement", F_SteamClearAchievement, 1},
    {"steam_set_stat_int", F_SteamSetStatInt, 2},
    {"steam_set_stat_float", F_SteamSetStatFloat, 2},
    {"steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3},
    {"steam_get_stat_int", F_SteamGetStatInt, 1},
    {"steam_get_stat_float", F_SteamGetStatFloat, 1},
    {"steam_get_stat_avg_rate", F_SteamGetStatAvgRate, 1},
    {"steam_reset_all_stats", F_SteamResetAllStats, 0},
    {"steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0},
    {"steam_stats_ready", F_SteamStatsReady, 0},
    {"steam_create_leaderboard", F_SteamCreateLeaderboard, 3},
    {"steam_upload_score", F_SteamUploadScore, 2},
    {"steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3},
    {"steam_download_scores", F_SteamDownloadScores, 3},
    {"steam_download_friends_scores", F_SteamDownloadFriendsScores, 1},
};

// The handlers without arguments that answer one number of the layer.
template <auto Operation>
void AnswerNumber(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    // A failed start leaves the -1 already in the result. The cast lets one template serve layer
    // functions of different return types; a bool true, for example, becomes 1.
    if (Function_SteamBegin(result, argc, args, 0, {}))
        Function_SetReal(result, static_cast<double>(Operation()));
}

// The handlers taking one name that answer one number of the layer.
template <auto Operation>
void AnswerForName(ScriptValue* result, int32_t argc, const ScriptValue* args)
{
    // The name is read only after the start has confirmed a single string argument; with argc 0
    // there would be no args[0] to look at.
    if (Function_SteamBegin(result, argc, args, 1, {kSteamString}))
        Function_SetReal(result, static_cast<double>(Operation(Function_TextOf(&args[0]))));
}

}  // namespace

void Function_SteamRegister()
{
    // Steam is started before the names are added, but the loop does not depend on the outcome:
    // each name is registered either way, and the handlers look at Steam's state when called.
    Steam_Init();
    for (const SteamBuiltin& builtin : kSteamBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}

bool Function_SteamBegin(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t expected,
                         std::initializer_list<uint32_t> kinds, bool text)
{
    // The result is filled before the checks, so a handler that stops early still hands the script
    // a defined value of the right type.
    if (text)
        Function_SetText(result, "");
    else
        Function_SetReal(result, -1);
    // The arguments are judged first, and Steam's state is asked only if they pass. A handler may
    // rely on the count and kinds of args only when this returns true.
    return Function_CheckArguments(argc, args, expected, kinds) && Steam_IsInitialised();
}

FUNCTION_BUILTIN(F_SteamActivateOverlay)
{
    // The number is truncated here, while steam_set_stat_int rounds: 2.7 becomes 2 in this call
    // and 3 in that one.
    if (Function_SteamBegin(result, argc, args, 1, {kSteamReal}))
        Function_SetReal(result, Steam_ActivateOverlay(Function_TruncInt32(args[0].real)));
}

FUNCTION_BUILTIN(F_SteamIsOverlayEnabled)
{
    AnswerNumber<Steam_IsOverlayEnabled>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamIsOverlayActivated)
{
    AnswerNumber<Steam_IsOverlayActivated>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetPersonaName)
{
    // The trailing true selects the empty text as the fallback, so a script expecting a name does
    // not receive the number -1.
    if (Function_SteamBegin(result, argc, args, 0, {}, true))
        Function_SetText(result, Steam_GetPersonaName());
}

// Takes any arguments and checks none.
FUNCTION_BUILTIN(F_SteamInitialised)
{
    // Going through Function_SteamBegin would answer -1 while Steam is down, the very case this
    // builtin has to report as a false flag.
    Function_SetFlag(result, Steam_IsInitialised());
}

FUNCTION_BUILTIN(F_SteamIsUserLoggedOn)
{
    AnswerNumber<Steam_IsUserLoggedOn>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetUserSteamId)
{
    AnswerNumber<Steam_GetUserSteamId>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamSetAchievement)
{
    AnswerForName<Steam_SetAchievement>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetAchievement)
{
    AnswerForName<Steam_GetAchievement>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamClearAchievement)
{
    AnswerForName<Steam_ClearAchievement>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamSetStatInt)
{
    // The kinds are listed in argument order, which is what makes reading args[0] as text and
    // args[1] as a real valid below.
    if (Function_SteamBegin(result, argc, args, 2, {kSteamString, kSteamReal}))
        Function_SetReal(result, Steam_SetStatInt(Function_TextOf(&args[0]), Function_RoundInt32(args[1].real)));
}

FUNCTION_BUILTIN(F_SteamSetStatFloat)
{
    // No rounding happens here, unlike in the integer version, so a value such as 9.6 keeps its
    // fraction.
    if (Function_SteamBegin(result, argc, args, 2, {kSteamString, kSteamReal}))
        Function_SetReal(result, Steam_SetStatFloat(Function_TextOf(&args[0]), args[1].real));
}

FUNCTION_BUILTIN(F_SteamSetStatAvgRate)
{
    if (Function_SteamBegin(result, argc, args, 3, {kSteamString, kSteamReal, kSteamReal}))
        Function_SetReal(result, Steam_SetStatAvgRate(Function_TextOf(&args[0]), args[1].real, args[2].real));
}

FUNCTION_BUILTIN(F_SteamGetStatInt)
{
    AnswerForName<Steam_GetStatInt>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetStatFloat)
{
    AnswerForName<Steam_GetStatFloat>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetStatAvgRate)
{
    AnswerForName<Steam_GetStatAvgRate>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamResetAllStats)
{
    // A call with a stray argument fails the count check and answers -1 without resetting
    // anything.
    AnswerNumber<Steam_ResetAllStats>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamResetAllStatsAchievements)
{
    AnswerNumber<Steam_ResetAllStatsAchievements>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamStatsReady)
{
    AnswerNumber<Steam_StatsReady>(result, argc, args);
}

// Remote storage, workshop and screenshots share the two shapes above.
FUNCTION_BUILTIN(F_SteamIsCloudEnabledForApp)
{
    AnswerNumber<Steam_IsCloudEnabledForApp>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamIsCloudEnabledForAccount)
{
    AnswerNumber<Steam_IsCloudEnabledForAccount>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamFilePersisted)
{
    AnswerForName<Steam_FilePersisted>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetQuotaTotal)
{
    AnswerNumber<Steam_GetQuotaTotal>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamGetQuotaFree)
{
    AnswerNumber<Steam_GetQuotaFree>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamFileDelete)
{
    AnswerForName<Steam_FileDelete>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamFileExists)
{
    AnswerForName<Steam_FileExists>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamFileSize)
{
    AnswerForName<Steam_FileSize>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamFileShare)
{
    AnswerForName<Steam_FileShare>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamIsScreenshotRequested)
{
    AnswerNumber<Steam_IsScreenshotRequested>(result, argc, args);
}

FUNCTION_BUILTIN(F_SteamDownloadFriendsScores)
{
    // Needs only the leaderboard's name, so it fits the one-name template; the other download
    // builtins also pass two numbers.
    AnswerForName<Steam_DownloadFriendsScores>(result, argc, args);
}
