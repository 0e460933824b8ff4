// The Windows 8 store-application builtins (live tiles, app bar, sharing, settings charm, search,
// secondary tiles): all on one handler that says the functionality is not supported.
#include "Base/Base_Console.h"
#include "Code/Code_Function.h"
#include "Function/Function_Push.h"

namespace {

// Registers a family of script functions that all run one handler, which prints a console line and
// returns 0. The table supplies each function's name and argument count, and InitWin8Functions
// walks it once, passing every row to Code_Function_Add with that same handler.
struct Win8Builtin {
    const char* name;
    int32_t argCount;
};

constexpr Win8Builtin kWin8Builtins[] = {
    {"win8_livetile_tile_notification", 4},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_queue_enable", 1},
    {"win8_appbar_enable", 1},
    {"win8_appbar_add_element", 6},
    {"win8_appbar_remove_element", 1},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_file", 3},
    {"win8_share_url", 3},
    {"win8_share_text", 3},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_search_enable", 1},
    {"win8_search_disable", 0},
    {"win8_search_add_suggestions", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_secondarytile_pin", 8},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_end", 0},
};
// Pins the table's length at compile time: adding or dropping a row stops the build until this
// number is changed too.
static_assert(sizeof kWin8Builtins / sizeof kWin8Builtins[0] == 33);

}  // namespace

void InitWin8Functions()
{
    // The rows differ only in name and argument count, so the handler cannot tell which function
    // was called.
    for (const Win8Builtin& builtin : kWin8Builtins)
        Code_Function_Add(builtin.name, F_Win8LivetileTileNotification, builtin.argCount);
}

// The arguments and their count are left unnamed and unread, which lets one handler serve rows
// taking from 0 to 8 arguments.
void F_Win8LivetileTileNotification(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    DebugConsole.Output("Windows8 functionality not supported\n");
    // Queries get the same 0, so win8_device_touchscreen_available reads as false in a script.
    Function_SetReal(result, 0);
}
