// Registration of the "Zuka.." family's builtins that are built, in their order within the family,
// and the asset kind constants. The family's other builtins and constants come with the rest of
// the service layer.
#include "Code/Code_Constant.h"
#include "Code/Code_Function.h"
#include "Function/Zuka_Functions.h"
#include "Function/Function_MediaInterface.h"

namespace {

struct ZukaBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

// display_set_gui_maximise takes 0 to 4 arguments, so it accepts any count.
constexpr ZukaBuiltin kZukaBuiltins[] = {
    {"Zuka_AddVirtualKey", F_Zuka_AddVirtualKey, 5},
    {"Zuka_DeleteVirtualKey", F_Zuka_DeleteVirtualKey, 1},
    {"Zuka_ShowVirtualKey", F_Zuka_ShowVirtualKey, 1},
    {"Zuka_HideVirtualKey", F_Zuka_HideVirtualKey, 1},
    {"virtual_key_add", F_Zuka_AddVirtualKey, 5},
    {"virtual_key_delete", F_Zuka_DeleteVirtualKey, 1},
    {"virtual_key_show", F_Zuka_ShowVirtualKey, 1},
    {"virtual_key_hide", F_Zuka_HideVirtualKey, 1},
    {"Zuka_GetTimer", F_Zuka_GetTimer, 0},
    {"get_timer", F_Zuka_GetTimer, 0},
    {"display_set_gui_size", F_DisplaySetGuiSize, 2},
    {"display_get_gui_width", F_DisplayGetGuiWidth, 0},
    {"display_get_gui_height", F_DisplayGetGuiHeight, 0},
    {"display_set_gui_maximise", F_DisplaySetGuiMaximise, -1},
    {"device_mouse_x_to_gui", F_DeviceMouseXToGui, 1},
    {"device_mouse_y_to_gui", F_DeviceMouseYToGui, 1},
    {"Zuka_MouseXRaw", F_Zuka_MouseXRaw, 1},
    {"Zuka_MouseYRaw", F_Zuka_MouseYRaw, 1},
    {"device_mouse_raw_x", F_Zuka_MouseXRaw, 1},
    {"device_mouse_raw_y", F_Zuka_MouseYRaw, 1},
};

// The asset kinds asset_get_type answers.
constexpr const char* kAssetKinds[] = {"asset_unknown",    "asset_object", "asset_sprite",
                                       "asset_sound",      "asset_room",   "asset_background",
                                       "asset_path",       "asset_script", "asset_font",
                                       "asset_timeline"};

}  // namespace

void InitZukaFunctions()
{
    for (const ZukaBuiltin& builtin : kZukaBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}

void Zuka_RegisterOsConstants()
{
    double value = -1;
    for (const char* name : kAssetKinds)
        Code_Constant_AddReal(name, value++);
}
