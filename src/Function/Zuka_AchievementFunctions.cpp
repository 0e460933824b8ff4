// The achievement builtins: checks, then the platform's service (which does nothing here).
#include <cmath>

#include "Base/Base_Console.h"
#include "Function/Zuka_Achievement.h"

namespace {

// achievement_post, achievement_increment and achievement_post_score: a name and a real, handed to
// the service when achievements are available.
template <class Post> void PostWhenAvailable(ScriptValue* result, int32_t argc, const ScriptValue* args, Post post)
{
    // Set before the checks, so a refused call answers 0 too.
    Function_SetReal(result, 0);
    // The arguments are checked first, so a bad call is reported even when achievements are
    // unavailable, and `post` reads both arguments only once their kinds are known.
    if (Function_CheckArguments(argc, args, 2, {VALUE_STRING, VALUE_REAL}) && Zuka_GetAchievementsAvailable())
        post(Function_TextOf(&args[0]), args[1].real);
}

// x truncated toward zero; INT64_MIN when that lies outside the 64-bit range (or x is NaN).
int64_t TruncInt64(double x)
{
    const double t = std::trunc(x);
    // Casting a double outside the range is undefined, hence the test first. The upper bound is
    // strict because 2^63 is one more than INT64_MAX, while -2^63 itself fits; NaN fails both
    // comparisons. So 2.9 gives 2 and -2.9 gives -2.
    return t >= -9223372036854775808.0 && t < 9223372036854775808.0 ? static_cast<int64_t>(t) : INT64_MIN;
}

// Checks neither the arguments nor availability: the platform's function gets the raw count and
// must test it before reading `args`.
void PassOn(ScriptValue* result, const char* builtin, int32_t argc, const ScriptValue* args)
{
    Function_SetReal(result, 0);
    g_AchievementPlatform->passOn(builtin, argc, args);
}

// The builtins that take no argument and do nothing on any service this module knows.
void Nothing(ScriptValue* result)
{
    // The arguments are not looked at, so any count answers 0 without a report.
    Function_SetReal(result, 0);
}

}  // namespace

FUNCTION_BUILTIN(F_Zuka_LoginAchievements)
{
    Function_SetReal(result, 0);
    // Login goes out even while achievements are unavailable, unlike the posts below.
    if (Function_CheckArguments(argc, args, 0, {}))
        g_AchievementPlatform->login();
}

FUNCTION_BUILTIN(F_Zuka_LogoutAchievements)
{
    Function_SetReal(result, 0);
    // The answer is ignored because nothing follows; the call is made so that a wrong count is
    // reported.
    Function_CheckArguments(argc, args, 0, {});
}

FUNCTION_BUILTIN(F_Zuka_AchievementsAvailable)
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, args, 0, {}))
        Function_SetFlag(result, Zuka_GetAchievementsAvailable());
}

FUNCTION_BUILTIN(F_Zuka_PostAchievement)
{
    PostWhenAvailable(result, argc, args, [](const char* name, double percent) {
        // The script's double is narrowed to the float the platform takes.
        g_AchievementPlatform->postAchievement(name, static_cast<float>(percent));
    });
}

FUNCTION_BUILTIN(F_Zuka_AchievementIncrement)
{
    PostWhenAvailable(result, argc, args, [](const char* name, double amount) {
        g_AchievementPlatform->incrementAchievement(name, static_cast<float>(amount));
    });
}

FUNCTION_BUILTIN(F_Zuka_PostScore)
{
    // The score goes out as a whole number: 1234.9 is posted as 1234.
    PostWhenAvailable(result, argc, args,
                      [](const char* name, double score) { g_AchievementPlatform->postScore(name, TruncInt64(score)); });
}

FUNCTION_BUILTIN(F_Zuka_AchievementEvent)
{
    OutputConsole.Output("Calling F_Zuka_AchievementEvent\n");
    // Caps the count at 1, so a call with three arguments passes on only the first, while a call
    // with none still passes 0.
    PassOn(result, "achievement_event", argc < 1 ? argc : 1, args);
}

FUNCTION_BUILTIN(F_Zuka_AchievementShow)
{
    // The count goes on uncapped, unlike for achievement_event.
    PassOn(result, "achievement_show", argc, args);
}

FUNCTION_BUILTIN(F_Zuka_AchievementLoadLeaderboard)
{
    PassOn(result, "achievement_load_leaderboard", argc, args);
}

FUNCTION_BUILTIN(F_Zuka_AchievementGetPic)
{
    PassOn(result, "achievement_get_pic", argc, args);
}

FUNCTION_BUILTIN(F_Zuka_AchievementGetInfo)
{
    PassOn(result, "achievement_get_info", argc, args);
}

FUNCTION_BUILTIN(F_Zuka_AchievementShowChallengeNotifications)
{
    PassOn(result, "achievement_show_challenge_notifications", argc, args);
}

FUNCTION_BUILTIN(F_Zuka_AchievementReset)
{
    Nothing(result);
}

FUNCTION_BUILTIN(F_Zuka_AchievementShowAchievements)
{
    Nothing(result);
}

FUNCTION_BUILTIN(F_Zuka_AchievementShowLeaderboards)
{
    Nothing(result);
}

FUNCTION_BUILTIN(F_Zuka_AchievementLoadFriends)
{
    Nothing(result);
}

FUNCTION_BUILTIN(F_Zuka_AchievementLoadProgress)
{
    Nothing(result);
}

FUNCTION_BUILTIN(F_Zuka_AchievementSendChallenge)
{
    Nothing(result);
}

FUNCTION_BUILTIN(F_Zuka_AchievementGetChallenges)
{
    Nothing(result);
}
