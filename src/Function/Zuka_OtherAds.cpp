// The advertising builtins: no advertising network exists here, so after their argument checks
// they hand the arguments to the platform hooks (which do nothing) and answer 0 or the hook's
// answer. Badge and clickable builtins answer 0 without a hook.
#include "Code/Code_Error.h"
#include "Function/Zuka_Host.h"
#include "Function/Zuka_Other.h"

namespace {

constexpr int32_t kAdsSlotCount = 5;

// Argument i (a real) cut towards zero as an advertising slot; reports "Illegal advertising slot
// number" (not fatal) and answers false outside 0..4.
bool AdsSlotOf(const ScriptValue* args, int32_t i, int32_t* slot)
{
    *slot = Function_TruncInt32(args[i].real);
    if (*slot < 0 || *slot >= kAdsSlotCount) {
        Error_ShowAction("Illegal advertising slot number", false);
        return false;
    }
    return true;
}

// The display size builtins: one real slot, then the hook's answer.
void AdsDisplaySize(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t (*hook)(int32_t))
{
    Function_SetReal(result, 0);
    int32_t slot = 0;
    if (!Function_CheckArguments(argc, args, 1, {VALUE_REAL}) || !AdsSlotOf(args, 0, &slot))
        return;
    Function_SetReal(result, hook(slot));
}

// The event builtins: exactly one argument of any kind, passed to the hook.
void AdsEventCall(ScriptValue* result, int32_t argc, const ScriptValue* args, void (*hook)(const ScriptValue*))
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, args, 1, {}))
        hook(&args[0]);
}

// The hooks that take the call's leading values: called only when the call passed at least `needed`
// values, so that no hook reads past the arguments.
template <typename Hook>
void AdsWithValues(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t needed, Hook hook)
{
    Function_SetReal(result, 0);
    if (argc >= needed)
        hook(args);
}

}  // namespace

FUNCTION_BUILTIN(F_Zuka_EnableAds)
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, args, 5, {VALUE_REAL, VALUE_REAL, VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        Platform_AdsEnable(args[0].real, args[1].real, 0);
}

FUNCTION_BUILTIN(F_AdsEnable)
{
    Function_SetReal(result, 0);
    if (Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}))
        Platform_AdsEnable(args[0].real, args[1].real, Function_TruncInt32(args[2].real));
}

FUNCTION_BUILTIN(F_Zuka_DisableAds)
{
    Function_SetReal(result, 0);
    int32_t slot = 0;
    if (Function_CheckArguments(argc, args, 1, {VALUE_REAL}) && AdsSlotOf(args, 0, &slot))
        Platform_AdsDisable(slot);
}

FUNCTION_BUILTIN(F_AdsMove)
{
    Function_SetReal(result, 0);
    int32_t slot = 0;
    if (Function_CheckArguments(argc, args, 3, {VALUE_REAL, VALUE_REAL, VALUE_REAL}) && AdsSlotOf(args, 2, &slot))
        Platform_AdsMove(args[0].real, args[1].real, slot);
}

FUNCTION_BUILTIN(F_AdsGetDisplayWidth)
{
    AdsDisplaySize(result, argc, args, Platform_AdsGetDisplayWidth);
}
FUNCTION_BUILTIN(F_AdsGetDisplayHeight)
{
    AdsDisplaySize(result, argc, args, Platform_AdsGetDisplayHeight);
}

FUNCTION_BUILTIN(F_AdsEvent)
{
    AdsEventCall(result, argc, args, Platform_AdsEvent);
}
FUNCTION_BUILTIN(F_AdsEventPreload)
{
    AdsEventCall(result, argc, args, Platform_AdsEventPreload);
}

// The questions with no argument to pass: the hook's answer as 1 or 0.
#define ADS_ASK(name, hook)                                                                                            \
    FUNCTION_BUILTIN(name)                                                                                             \
    {                                                                                                                  \
        Function_SetFlag(result, hook());                                                                              \
    }
ADS_ASK(F_AdsInterstitialAvailable, Platform_AdsInterstitialAvailable)
ADS_ASK(F_AdsInterstitialDisplay, Platform_AdsInterstitialDisplay)
ADS_ASK(F_AdsEngagementAvailable, Platform_AdsEngagementAvailable)
ADS_ASK(F_AdsEngagementActive, Platform_AdsEngagementActive)
#undef ADS_ASK

FUNCTION_BUILTIN(F_AdsSetup)
{
    AdsWithValues(result, argc, args, 1, Platform_AdsSetup);
}
FUNCTION_BUILTIN(F_AdsSetRewardCallback)
{
    AdsWithValues(result, argc, args, 1, Platform_AdsSetRewardCallback);
}
FUNCTION_BUILTIN(F_PlayhavenAddNotificationBadge)
{
    AdsWithValues(result, argc, args, 5, [result](const ScriptValue* values) {
        Function_SetFlag(result, Platform_AddNotificationBadge(values));
    });
}
FUNCTION_BUILTIN(F_PlayhavenPositionNotificationBadge)
{
    AdsWithValues(result, argc, args, 4, Platform_PositionNotificationBadge);
}

// No engagement, badge, reward shop or clickable exists: each answers 0.
#define ADS_ANSWER_ZERO(name)                                                                                          \
    FUNCTION_BUILTIN(name)                                                                                             \
    {                                                                                                                  \
        Function_SetReal(result, 0);                                                                                   \
    }
ADS_ANSWER_ZERO(F_AdsEngagementLaunch)
ADS_ANSWER_ZERO(F_PlayhavenHideNotificationBadge)
ADS_ANSWER_ZERO(F_PlayhavenUpdateNotificationBadge)
ADS_ANSWER_ZERO(F_PocketchangeDisplayReward)
ADS_ANSWER_ZERO(F_PocketchangeDisplayShop)
ADS_ANSWER_ZERO(F_ClickableAdd)
ADS_ANSWER_ZERO(F_ClickableAddExt)
ADS_ANSWER_ZERO(F_ClickableChange)
ADS_ANSWER_ZERO(F_ClickableChangeExt)
ADS_ANSWER_ZERO(F_ClickableDelete)
ADS_ANSWER_ZERO(F_ClickableExists)
ADS_ANSWER_ZERO(F_ClickableSetStyle)
#undef ADS_ANSWER_ZERO
