// The platform hooks that have nothing to talk to on Linux: no store, ads, social, achievement,
// analytics, cloud or sensor service. Each returns at once with its fixed answer.
#include "Function/Zuka_Host.h"

#include "Graphics/Graphics_Interface.h"

namespace {

// Both axes answer this one value, so display_get_dpi_x and display_get_dpi_y agree.
constexpr int32_t kDpi = 96;

}  // namespace

int32_t Platform_GetOrientation()
{
    return 0;
}
int32_t Platform_LeaveRating(const char*, const char*, const char*, const char*)
{
    return 0;
}
void Platform_AchievementLogin() {}
int32_t Platform_AchievementLoginStatus()
{
    return 0;
}
void Platform_Step() {}
void Platform_RegisterConstants() {}
bool Platform_InitServices()
{
    return false;
}
// The builtin lets a call through with a single value, so only the first element is certain to
// exist behind this pointer.
void Platform_AdsSetup(const ScriptValue*) {}
void Platform_AdsSetRewardCallback(const ScriptValue*) {}
// ads_engagement_active drops its script argument before asking, so the answer cannot depend on
// it.
bool Platform_AdsEngagementActive()
{
    return false;
}
bool Platform_AdsEngagementAvailable()
{
    return false;
}
// The builtin has checked for at least five values, and turns this false into the script's 0.
bool Platform_AddNotificationBadge(const ScriptValue*)
{
    return false;
}
void Platform_PositionNotificationBadge(const ScriptValue*) {}
void Platform_AdsMove(double, double, int32_t) {}
int32_t Platform_AdsEnable(double, double, int32_t)
{
    return 0;
}
bool Platform_AdsInterstitialAvailable()
{
    return false;
}
bool Platform_AdsInterstitialDisplay()
{
    return false;
}
int32_t Platform_AdsDisable(int32_t)
{
    return 0;
}
void Platform_AdsEvent(const ScriptValue*) {}
void Platform_AdsEventPreload(const ScriptValue*) {}
// AdsDisplaySize calls this only with a slot in 0..4; the 0 given here equals what it answers for
// rejected arguments, so a script sees the same number either way.
int32_t Platform_AdsGetDisplayWidth(int32_t)
{
    return 0;
}
int32_t Platform_AdsGetDisplayHeight(int32_t)
{
    return 0;
}
// Reads the window's width at each call instead of a constant, so callers get the window's size
// and not the monitor's.
int32_t Platform_GetDisplayWidth()
{
    return GR_WindowWidth;
}
int32_t Platform_GetDisplayHeight()
{
    return GR_WindowHeight;
}
// DeviceNoArguments receives this value already computed, so Zuka_GetDevice gives -1 only for a
// call without arguments and 0 otherwise.
int32_t Platform_GetDevice()
{
    return -1;
}
int32_t Platform_GetCpuDetails()
{
    return 0;
}
bool Platform_SendScoreRequest(int32_t, const char*, int32_t)
{
    return false;
}
bool Platform_SendAchievementRequest(int32_t, const char*, float)
{
    return false;
}
void Platform_PostAchievement(const char*, float) {}
void Platform_PostScore(const char*, double) {}
void Platform_IncrementAchievement(const char*, float) {}
void Platform_MapAchievement(const ScriptValue*) {}
void Platform_MapLeaderboard(const ScriptValue*, bool) {}
void Platform_SendChallenge(const ScriptValue*) {}
void Platform_SendInvite(const ScriptValue*) {}
void Platform_SendSocial(const ScriptValue*) {}
void Platform_SetUrl(const ScriptValue*) {}
std::string Platform_AcceptChallenge()
{
    return {};
}
void Platform_SendChallengeResult(int32_t, const ScriptValue*) {}
int32_t Platform_FacebookInit()
{
    return 0;
}
int32_t Platform_FacebookLogin(const ScriptValue*)
{
    return 0;
}
const char* Platform_FacebookStatus()
{
    return "IDLE";
}
int32_t Platform_FacebookGraphRequest(const ScriptValue*)
{
    return 0;
}
int32_t Platform_FacebookDialog(const ScriptValue*)
{
    return 0;
}
int32_t Platform_FacebookPostMessage(const ScriptValue*)
{
    return 0;
}
int32_t Platform_FacebookSendInvite(const ScriptValue*)
{
    return 0;
}
const char* Platform_FacebookUserId()
{
    return "";
}
const char* Platform_FacebookAccessToken()
{
    return "";
}
int32_t Platform_FacebookLogout()
{
    return 0;
}
void Platform_SetOrientations(bool, bool, bool, bool) {}
int32_t Platform_GetDpiX()
{
    return kDpi;
}
int32_t Platform_GetDpiY()
{
    return kDpi;
}
// DeviceSwitch has already turned the script's real into a flag: 0.5 arrives as false, 0.6 as
// true.
void Platform_SetPowerSave(bool) {}
void Platform_LockOrientation(bool) {}
void Platform_AnalyticsEvent(const char*) {}
// The count is in pairs, not values: a script call with an event name and five more values arrives
// as 2, with four checked values to read from the pointer.
void Platform_AnalyticsEventExt(const char*, int32_t, const ScriptValue*) {}
void Platform_AchievementShow(const ScriptValue*) {}
void Platform_ShowChallengeNotifications(const ScriptValue*) {}
void Platform_LoadLeaderboard(const ScriptValue*) {}
void Platform_AchievementGetPic(const ScriptValue*) {}
void Platform_AchievementEvent(const ScriptValue*) {}
void Platform_AchievementGetInfo(const ScriptValue*) {}
const char* Platform_GetUserName()
{
    return "player";
}
int32_t Platform_GetOsInfo()
{
    return -1;
}
// The completion is dropped without being called, so a caller gets no signal that the save has
// ended.
void Platform_CloudSave(const void*, size_t, const ScriptValue*, PlatformCloudCompletion) {}
void Platform_CloudSynchronise(PlatformCloudCompletion) {}
void Platform_ImmersionPlayEffect(int32_t) {}
