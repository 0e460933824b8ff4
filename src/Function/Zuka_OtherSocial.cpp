// The game-network and social-network builtins: no such network exists here, so after their count
// checks they hand the arguments to the platform hooks (which do nothing) and answer 0, the hook's
// answer, or its text ("IDLE" for the status, empty for the user and the token).
#include "Code/Code_Error.h"
#include "Function/Zuka_Host.h"
#include "Function/Zuka_Other.h"

#include <type_traits>

namespace {

// Exactly `count` arguments of any kind, handed to the hook; the result is the hook's answer, or
// 0 when the hook answers nothing.
template <typename Answer>
void SocialCall(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t count,
                Answer (*hook)(const ScriptValue*))
{
    Function_SetReal(result, 0);
    if (!Function_CheckArguments(argc, args, count, {}))
        return;
    if constexpr (std::is_void_v<Answer>)
        hook(args);
    else
        Function_SetReal(result, hook(args));
}

// No argument; the result is the hook's answer.
void SocialAskNothing(ScriptValue* result, int32_t argc, int32_t (*hook)())
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, nullptr, 0, {}))
        Function_SetReal(result, hook());
}

// The text answers: the result is a string from the start, so a wrong count still answers "".
void SocialText(ScriptValue* result, int32_t argc, const char* (*hook)())
{
    const char* text = Function_CheckArguments(argc, nullptr, 0, {}) ? hook() : "";
    Function_SetText(result, text != nullptr ? text : "");
}

}  // namespace

FUNCTION_BUILTIN(F_Zuka_OF_StartDashboard)
{
    Function_SetReal(result, 0);
    Function_CheckArguments(argc, args, 0, {});
}

// The builtins that pass exactly `count` arguments to their hook.
#define SOCIAL_CALL(name, count, hook)                                                                                 \
    FUNCTION_BUILTIN(name)                                                                                             \
    {                                                                                                                  \
        SocialCall(result, argc, args, count, hook);                                                                   \
    }
SOCIAL_CALL(F_Zuka_OF_AddAchievement, 2, Platform_MapAchievement)
SOCIAL_CALL(F_Zuka_OF_SendChallenge, 3, Platform_SendChallenge)
SOCIAL_CALL(F_Zuka_OF_SendSocial, 3, Platform_SendSocial)
SOCIAL_CALL(F_Zuka_OF_SendInvite, 1, Platform_SendInvite)
SOCIAL_CALL(F_Zuka_OF_SetURL, 1, Platform_SetUrl)
SOCIAL_CALL(F_FacebookLogin, 1, Platform_FacebookLogin)
SOCIAL_CALL(F_FacebookGraphRequest, 4, Platform_FacebookGraphRequest)
SOCIAL_CALL(F_FacebookDialog, 3, Platform_FacebookDialog)
SOCIAL_CALL(F_FacebookPostMessage, 7, Platform_FacebookPostMessage)
SOCIAL_CALL(F_FacebookSendInvite, 5, Platform_FacebookSendInvite)
#undef SOCIAL_CALL

FUNCTION_BUILTIN(F_Zuka_OF_AddLeaderboard)
{
    Function_SetReal(result, 0);
    if (argc != 2 && argc != 3) {
        Error_ShowAction("Illegal argument count", false);
        return;
    }
    // Two arguments: the third counts as 1.
    const bool flag = argc == 2 || (Function_IsNumber(&args[2]) && Arg_GetReal(&args[2], 3) >= 0.5);
    Platform_MapLeaderboard(args, flag);
}

FUNCTION_BUILTIN(F_Zuka_OF_AcceptChallenge)
{
    const std::string text = Function_CheckArguments(argc, args, 0, {}) ? Platform_AcceptChallenge() : "";
    Function_SetText(result, text);
}

FUNCTION_BUILTIN(F_Zuka_OF_IsOnline)
{
    SocialAskNothing(result, argc, Platform_AchievementLoginStatus);
}

// The score is rounded to an integer; a score that is not a number reports "Illegal argument type".
FUNCTION_BUILTIN(F_Zuka_OF_SendChallengeResult)
{
    Function_SetReal(result, 0);
    if (!Function_CheckArguments(argc, args, 2, {}))
        return;
    if (!Function_IsNumber(&args[0])) {
        Error_ShowAction("Illegal argument type", false);
        return;
    }
    Platform_SendChallengeResult(Function_RoundInt32(Arg_GetReal(&args[0], 1)), &args[1]);
}

FUNCTION_BUILTIN(F_FacebookInit)
{
    Function_SetReal(result, Platform_FacebookInit());
}

FUNCTION_BUILTIN(F_FacebookStatus)
{
    Function_SetText(result, Platform_FacebookStatus());
}

FUNCTION_BUILTIN(F_FacebookLogout)
{
    SocialAskNothing(result, argc, Platform_FacebookLogout);
}

FUNCTION_BUILTIN(F_FacebookUserId)
{
    SocialText(result, argc, Platform_FacebookUserId);
}
FUNCTION_BUILTIN(F_FacebookAccesstoken)
{
    SocialText(result, argc, Platform_FacebookAccessToken);
}

FUNCTION_BUILTIN(F_FacebookLaunchOfferwall)
{
    Function_SetReal(result, 0);
}
