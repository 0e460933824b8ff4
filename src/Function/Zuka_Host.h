// The host services of the service layer on Linux: the host builtins of the Misc family
// (priority, title, clipboard, window and device handles), the device mouse builtins, and the
// platform hooks the service layer calls where another platform would talk to its store, ads,
// social services or sensors. Most hooks do nothing or give a fixed answer here. The machine's
// identifier is Platform_GetMachineGuid (Function_MachineId.h). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Function/Function_Args.h"

// Host builtins: "set_program_priority" (1), "set_application_title" (1), "clipboard_has_text" (0),
// "clipboard_get_text" (0), "clipboard_set_text" (1), "window_handle" (0), "window_device" (0).
FUNCTION_BUILTIN(F_SetProgramPriority);
FUNCTION_BUILTIN(F_SetApplicationTitle);
FUNCTION_BUILTIN(F_ClipboardHasText);
FUNCTION_BUILTIN(F_ClipboardGetText);
FUNCTION_BUILTIN(F_ClipboardSetText);
FUNCTION_BUILTIN(F_WindowHandle);
FUNCTION_BUILTIN(F_WindowDevice);

// Device mouse builtins (device, button) and (device), under their "Zuka_" and "device_mouse_"
// names.
FUNCTION_BUILTIN(F_Zuka_MouseCheckButton);
FUNCTION_BUILTIN(F_Zuka_MouseCheckButtonPressed);
FUNCTION_BUILTIN(F_Zuka_MouseCheckButtonReleased);
FUNCTION_BUILTIN(F_Zuka_MouseX);
FUNCTION_BUILTIN(F_Zuka_MouseY);

// The platform calls behind the host builtins.
// The nice value of a script priority: 3 -20, 2 -10, 1 -5, -1 5, -2 10, -3 19, any other 0.
int Host_NiceOfPriority(int32_t priority);
// Sets the calling thread's nice value; a refusal is ignored.
void Host_SetThreadNice(int nice);
// The calling thread's nice value.
int Host_ThreadNice();
void Host_SetWindowTitle(const char* text);
// Clipboard text in UTF-8; SDL counts an empty text as none.
bool Host_ClipboardHasText();
std::string Host_ClipboardGetText();
void Host_ClipboardSetText(const char* text);
// The OpenGL context of the calling thread; nullptr before one exists.
void* Host_GraphicsContext();

// The locale text that names the user's language: the first non-empty of LC_ALL, LC_MESSAGES
// and LANG ("" when none is set).
std::string Host_LocaleText();
// The language of a locale text ("da_DK.UTF-8" -> "da"): the text before "_", "." or "@" when it
// is a language code this system knows, else "--".
const char* Host_LanguageOfLocale(std::string_view locale);
// The region of a locale text ("da_DK.UTF-8" -> "DK"): the text after "_" up to "." or "@", in
// upper case; "" without one.
std::string Host_RegionOfLocale(std::string_view locale);
// A kernel release "major.minor..." as major * 65536 + minor; -1 when it does not start so.
int32_t Host_OsVersionOfRelease(std::string_view release);
// The kernel's release text (uname); "" when it cannot be read.
std::string Host_KernelRelease();

// What the network test looks at of one interface.
struct HostInterface {
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool inetAddress = false;  // an IPv4 or IPv6 address
};
// True when an interface is up, running, not the loopback and has an IPv4 or IPv6 address.
bool Host_AnyInterfaceConnected(const std::vector<HostInterface>& interfaces);
// The machine's interfaces now (none when they cannot be read).
std::vector<HostInterface> Host_ReadInterfaces();
// Replaces the interface reader (nullptr: the machine's); for tests.
void Host_SetInterfaceReader(std::vector<HostInterface> (*reader)());

// Whether url_open may hand the text to the opener: "http:", "https:" and "mailto:" addresses
// (the scheme in any case) only.
bool Host_UrlIsOpenable(const char* url);
// Starts the desktop's opener (xdg-open) with the text as its one argument, without a shell; the
// child is reaped later. False when it cannot be started.
bool Host_StartOpener(const char* url);

// Platform hooks.
int32_t Platform_GetOrientation();
// Opens a web or mail address: leaves full screen and starts the opener. Any other text opens
// nothing and writes "url_open: refused <text>" on the debug console. Answers 0.
int32_t Platform_OpenURL(const char* url);
int32_t Platform_LeaveRating(const char* text1, const char* text2, const char* text3, const char* text4);
void Platform_AchievementLogin();
int32_t Platform_AchievementLoginStatus();
void Platform_Step();
void Platform_RegisterConstants();
// Whether an achievement service exists; never here.
bool Platform_InitServices();
void Platform_AdsSetup(const ScriptValue* value);
void Platform_AdsSetRewardCallback(const ScriptValue* callback);
bool Platform_AdsEngagementActive();
bool Platform_AdsEngagementAvailable();
bool Platform_AddNotificationBadge(const ScriptValue* values);
void Platform_PositionNotificationBadge(const ScriptValue* values);
void Platform_AdsMove(double x, double y, int32_t slot);
int32_t Platform_AdsEnable(double x, double y, int32_t slot);
bool Platform_AdsInterstitialAvailable();
bool Platform_AdsInterstitialDisplay();
int32_t Platform_AdsDisable(int32_t slot);
void Platform_AdsEvent(const ScriptValue* value);
void Platform_AdsEventPreload(const ScriptValue* value);
int32_t Platform_AdsGetDisplayWidth(int32_t slot);
int32_t Platform_AdsGetDisplayHeight(int32_t slot);
// uname's release as major * 65536 + minor; -1 when unreadable.
int32_t Platform_GetOsVersion();
// The drawing size kept by the graphics layer (640 x 480 before a window exists).
int32_t Platform_GetDisplayWidth();
int32_t Platform_GetDisplayHeight();
int32_t Platform_GetDevice();
int32_t Platform_GetCpuDetails();
bool Platform_SendScoreRequest(int32_t kind, const char* name, int32_t value);
bool Platform_SendAchievementRequest(int32_t kind, const char* name, float value);
void Platform_PostAchievement(const char* name, float percent);
void Platform_PostScore(const char* name, double score);
void Platform_IncrementAchievement(const char* name, float amount);
void Platform_MapAchievement(const ScriptValue* values);
void Platform_MapLeaderboard(const ScriptValue* values, bool flag);
void Platform_SendChallenge(const ScriptValue* values);
void Platform_SendInvite(const ScriptValue* value);
void Platform_SendSocial(const ScriptValue* values);
void Platform_SetUrl(const ScriptValue* value);
// A new empty text.
std::string Platform_AcceptChallenge();
void Platform_SendChallengeResult(int32_t score, const ScriptValue* value);
int32_t Platform_FacebookInit();
int32_t Platform_FacebookLogin(const ScriptValue* permissions);
const char* Platform_FacebookStatus();
int32_t Platform_FacebookGraphRequest(const ScriptValue* values);
int32_t Platform_FacebookDialog(const ScriptValue* values);
int32_t Platform_FacebookPostMessage(const ScriptValue* values);
int32_t Platform_FacebookSendInvite(const ScriptValue* values);
const char* Platform_FacebookUserId();
const char* Platform_FacebookAccessToken();
int32_t Platform_FacebookLogout();
void Platform_SetOrientations(bool landscape, bool portrait, bool landscapeFlipped, bool portraitFlipped);
// The user's language code from the locale ("--" when unknown).
const char* Platform_GetLanguage();
// The user's region from the locale, upper case ("" when none).
std::string Platform_GetRegion();
int32_t Platform_GetDpiX();
int32_t Platform_GetDpiY();
bool Platform_IsNetworkConnected();
void Platform_SetPowerSave(bool enabled);
void Platform_LockOrientation(bool locked);
void Platform_AnalyticsEvent(const char* name);
void Platform_AnalyticsEventExt(const char* name, int32_t pairCount, const ScriptValue* pairs);
void Platform_AchievementShow(const ScriptValue* values);
void Platform_ShowChallengeNotifications(const ScriptValue* values);
void Platform_LoadLeaderboard(const ScriptValue* values);
void Platform_AchievementGetPic(const ScriptValue* value);
void Platform_AchievementEvent(const ScriptValue* value);
void Platform_AchievementGetInfo(const ScriptValue* value);
// "player": the prefix of the achievement cache file's name.
const char* Platform_GetUserName();
int32_t Platform_GetOsInfo();
// The completion a cloud request would raise: request id, status, description and data.
using PlatformCloudCompletion = void (*)(int32_t id, int32_t status, const char* description, const char* data);
// No cloud service here: nothing is sent and no completion is ever raised.
void Platform_CloudSave(const void* data, size_t size, const ScriptValue* description, PlatformCloudCompletion done);
void Platform_CloudSynchronise(PlatformCloudCompletion done);
void Platform_ImmersionPlayEffect(int32_t effect);
