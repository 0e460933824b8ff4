// The service family's constants (operating systems, natively built targets, devices, browsers,
// challenge results, leaderboard kinds, achievement events, filters and kinds, asset kinds and
// data-structure kinds) and its six read-only variables.
#include "Code/Code_Constant.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Zuka_Host.h"
#include "Value/Code_Value.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// Fills the script language's tables of constants and read-only variables from two local arrays.
// Zuka_RegisterOsConstants calls the platform hook and then adds each name and value pair, while
// Zuka_RegisterOsVariables hands over each variable's getter. The getters take a fixed constant or
// ask the platform layer, and answer through SetReal. The count and name lookups read the variable
// array too, so they stay in step with what is registered.
struct ZukaConstant {
    const char* name;
    double value;
};

// The value of os_type on this platform.
constexpr double kOsLinux = 6;
// Shared by the constant table and GV_OsBrowser, so a script's test of os_browser against
// browser_not_a_browser holds.
constexpr double kBrowserNotABrowser = -1;

// Values repeat within a group, as with os_win32 and os_windows (both 0), so a value does not lead
// back to one name. Each os_llvm_ value is 65536 plus the plain system's: os_llvm_linux is 65536 +
// 6 = 65542.
constexpr ZukaConstant kZukaConstants[] = {
    {"os_unknown", -1},
    {"os_win32", 0},
    {"os_windows", 0},
    {"os_macosx", 1},
    {"os_psp", 2},
    {"os_ios", 3},
    {"os_android", 4},
    {"os_symbian", 5},
    {"os_linux", kOsLinux},
    {"os_winphone", 7},
    {"os_tizen", 8},
    {"os_win8native", 9},
    {"os_llvm_win32", 65536},
    {"os_llvm_macosx", 65537},
    {"os_llvm_psp", 65538},
    {"os_llvm_ios", 65539},
    {"os_llvm_android", 65540},
    {"os_llvm_symbian", 65541},
    {"os_llvm_linux", 65542},
    {"os_llvm_winphone", 65543},
    {"device_ios_unknown", -1},
    {"device_ios_iphone", 0},
    {"device_ios_iphone_retina", 1},
    {"device_ios_ipad", 2},
    {"device_ios_ipad_retina", 3},
    {"device_ios_iphone5", 4},
    {"device_emulator", 256},
    {"device_tablet", 2},
    {"browser_not_a_browser", kBrowserNotABrowser},
    {"browser_unknown", 0},
    {"browser_ie", 1},
    {"browser_firefox", 2},
    {"browser_chrome", 3},
    {"browser_safari", 4},
    {"browser_safari_mobile", 5},
    {"browser_opera", 6},
    {"browser_android_default", 7},
    {"browser_windows_store", 8},
    {"browser_tizen", 9},
    {"browser_ie_mobile", 10},
    {"of_challenge_win", 0},
    {"of_challenge_lose", 1},
    {"of_challenge_tie", 2},
    {"leaderboard_type_number", 0},
    {"leaderboard_type_time_mins_secs", 1},
    {"achievement_our_info", 1002},
    {"achievement_friends_info", 1003},
    {"achievement_leaderboard_info", 1004},
    {"achievement_achievement_info", 1005},
    {"achievement_pic_loaded", 1006},
    {"achievement_challenge_completed", 1007},
    {"achievement_challenge_completed_by_remote", 1008},
    {"achievement_challenge_received", 1009},
    {"achievement_challenge_list_received", 1010},
    {"achievement_challenge_launched", 1011},
    {"achievement_filter_all_players", 0},
    {"achievement_filter_friends_only", 1},
    {"achievement_type_achievement_challenge", 0},
    {"achievement_type_achievement_score", 1},
    {"asset_unknown", -1},
    {"asset_object", 0},
    {"asset_sprite", 1},
    {"asset_sound", 2},
    {"asset_room", 3},
    {"asset_background", 4},
    {"asset_path", 5},
    {"asset_script", 6},
    {"asset_font", 7},
    {"asset_timeline", 8},
    {"ds_type_map", 1},
    {"ds_type_list", 2},
    {"ds_type_stack", 3},
    {"ds_type_queue", 4},
};

// A row added or dropped stops the build until this number is changed with it; wrong values or
// repeated names are not noticed.
static_assert(sizeof kZukaConstants / sizeof kZukaConstants[0] == 73);

// Answers true whatever the value, so a getter built on it has no failure path; an unknown version
// still arrives as a plain -1.
bool SetReal(ScriptValue* out, double value)
{
    *out = ScriptValue::Real(value);
    return true;
}

bool GV_OsType(CGameInstance*, int32_t, ScriptValue* out)
{
    return SetReal(out, kOsLinux);
}

bool GV_OsDevice(CGameInstance*, int32_t, ScriptValue* out)
{
    return SetReal(out, Platform_GetDevice());
}

bool GV_OsVersion(CGameInstance*, int32_t, ScriptValue* out)
{
    // The number packs major * 65536 + minor: a 5.15 kernel reads as 5 * 65536 + 15 = 327695.
    return SetReal(out, Platform_GetOsVersion());
}

bool GV_OsBrowser(CGameInstance*, int32_t, ScriptValue* out)
{
    return SetReal(out, kBrowserNotABrowser);
}

bool GV_BrowserWidth(CGameInstance*, int32_t, ScriptValue* out)
{
    // With no browser here, the drawing width stands in, which is 640 before a window exists.
    return SetReal(out, Platform_GetDisplayWidth());
}

bool GV_BrowserHeight(CGameInstance*, int32_t, ScriptValue* out)
{
    return SetReal(out, Platform_GetDisplayHeight());
}

struct ZukaVariable {
    const char* name;
    BuiltinGetter getter;
};

// A new row is enough to have a variable registered, counted and named.
constexpr ZukaVariable kZukaVariables[] = {
    {"os_type", GV_OsType},         {"os_device", GV_OsDevice},         {"os_version", GV_OsVersion},
    {"os_browser", GV_OsBrowser},   {"browser_width", GV_BrowserWidth}, {"browser_height", GV_BrowserHeight},
};

}  // namespace

void Zuka_RegisterOsConstants()
{
    Platform_RegisterConstants();
    for (const ZukaConstant& constant : kZukaConstants)
        Code_Constant_AddReal(constant.name, constant.value);
}

void Zuka_RegisterOsVariables()
{
    // The null argument means no setter is supplied, which keeps the variables read-only.
    for (const ZukaVariable& variable : kZukaVariables)
        Variable_AddBuiltIn(variable.name, variable.getter, nullptr);
}

int32_t Zuka_OsVariableCount()
{
    return static_cast<int32_t>(sizeof kZukaVariables / sizeof kZukaVariables[0]);
}

const char* Zuka_OsVariableName(int32_t index)
{
    // Valid indexes are 0 to 5; -1 or 6 gives nullptr. The name is a literal, so the caller must
    // not free it.
    return index >= 0 && index < Zuka_OsVariableCount() ? kZukaVariables[index].name : nullptr;
}
