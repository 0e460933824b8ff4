// Registration of the builtin variables in their fixed order: the order gives the ids that
// compiled code and the data file's variable references rely on.
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "Base/Base_Console.h"
#include "Run/Run_Host.h"
#include "Variable_World/Variable_BuiltInRows.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// These 84 names take positions 0 to 83. Adding or removing one here moves the instance names
// after it and the whole of kGlobalOrder, because the second list is numbered on from the end of
// this one.
constexpr const char* kInstanceOrder[] = {
    "x",
    "y",
    "xprevious",
    "yprevious",
    "xstart",
    "ystart",
    "hspeed",
    "vspeed",
    "direction",
    "speed",
    "friction",
    "gravity",
    "gravity_direction",
    "object_index",
    "id",
    "alarm",
    "solid",
    "visible",
    "persistent",
    "depth",
    "bbox_left",
    "bbox_right",
    "bbox_top",
    "bbox_bottom",
    "sprite_index",
    "image_index",
    "image_single",
    "image_number",
    "sprite_width",
    "sprite_height",
    "sprite_xoffset",
    "sprite_yoffset",
    "image_xscale",
    "image_yscale",
    "image_angle",
    "image_alpha",
    "image_blend",
    "image_speed",
    "mask_index",
    "path_index",
    "path_position",
    "path_positionprevious",
    "path_speed",
    "path_scale",
    "path_orientation",
    "path_endaction",
    "timeline_index",
    "timeline_position",
    "timeline_speed",
    "timeline_running",
    "timeline_loop",
    "async_load",
    "iap_data",
    "phy_rotation",
    "phy_position_x",
    "phy_position_y",
    "phy_angular_velocity",
    "phy_linear_velocity_x",
    "phy_linear_velocity_y",
    "phy_speed_x",
    "phy_speed_y",
    "phy_angular_damping",
    "phy_linear_damping",
    "phy_bullet",
    "phy_fixed_rotation",
    "phy_active",
    "phy_mass",
    "phy_inertia",
    "phy_com_x",
    "phy_com_y",
    "phy_speed",
    "phy_dynamic",
    "phy_kinematic",
    "phy_sleeping",
    "phy_position_xprevious",
    "phy_position_yprevious",
    "phy_collision_points",
    "phy_collision_x",
    "phy_collision_y",
    "phy_col_normal_x",
    "phy_col_normal_y",
    "display_aa",
    "delta_time",
    "webgl_enabled",
};

// Continues after the instance names, so argument_relative is position 84 and argument is 85. Two
// spellings of one variable, such as background_color and background_colour, each need an entry
// here and a row of their own, because rows are matched by exact text.
constexpr const char* kGlobalOrder[] = {
    "argument_relative",
    "argument",
    "argument0",
    "argument1",
    "argument2",
    "argument3",
    "argument4",
    "argument5",
    "argument6",
    "argument7",
    "argument8",
    "argument9",
    "argument10",
    "argument11",
    "argument12",
    "argument13",
    "argument14",
    "argument15",
    "argument_count",
    "debug_mode",
    "room",
    "room_first",
    "room_last",
    "transition_kind",
    "transition_steps",
    "score",
    "lives",
    "health",
    "game_id",
    "game_guid",
    "working_directory",
    "temp_directory",
    "program_directory",
    "instance_count",
    "instance_id",
    "room_width",
    "room_height",
    "room_caption",
    "room_speed",
    "room_persistent",
    "background_color",
    "background_showcolor",
    "background_colour",
    "background_showcolour",
    "background_visible",
    "background_foreground",
    "background_index",
    "background_x",
    "background_y",
    "background_width",
    "background_height",
    "background_htiled",
    "background_vtiled",
    "background_xscale",
    "background_yscale",
    "background_hspeed",
    "background_vspeed",
    "background_blend",
    "background_alpha",
    "view_enabled",
    "view_current",
    "view_visible",
    "view_xview",
    "view_yview",
    "view_wview",
    "view_hview",
    "view_xport",
    "view_yport",
    "view_wport",
    "view_hport",
    "view_angle",
    "view_hborder",
    "view_vborder",
    "view_hspeed",
    "view_vspeed",
    "view_object",
    "view_surface_id",
    "mouse_x",
    "mouse_y",
    "mouse_button",
    "mouse_lastbutton",
    "keyboard_key",
    "keyboard_lastkey",
    "keyboard_lastchar",
    "keyboard_string",
    "cursor_sprite",
    "show_score",
    "show_lives",
    "show_health",
    "caption_score",
    "caption_lives",
    "caption_health",
    "fps",
    "fps_real",
    "current_time",
    "current_year",
    "current_month",
    "current_day",
    "current_weekday",
    "current_hour",
    "current_minute",
    "current_second",
    "event_type",
    "event_number",
    "event_object",
    "event_action",
    "secure_mode",
    "error_occurred",
    "error_last",
    "application_surface",
};

// Searches the groups' tables one after another with a case-sensitive comparison and returns the
// first match, or nullptr. The result points into the group's own table and must not be freed. The
// search is linear, a cost paid during registration only.
const BuiltinRow* FindRow(const char* name)
{
    // A new group has to be added to this list too. Rows of a group left out are not found, and
    // their names would be registered without a getter.
    for (BuiltinRowSpan (*group)() :
         {VariableRows_InstanceMotion, VariableRows_InstanceImage, VariableRows_InstancePhysics, VariableRows_Arguments,
          VariableRows_Game, VariableRows_Room}) {
        const BuiltinRowSpan span = group();
        for (int32_t i = 0; i < span.count; ++i) {
            if (strcmp(span.rows[i].name, name) == 0)
                return &span.rows[i];
        }
    }
    return nullptr;
}

// Walks the name list and not the tables, so the order of rows inside a group has no effect on the
// ids, and a row whose name is in neither list is not registered.
template <size_t N> void RegisterInOrder(const char* const (&names)[N])
{
    for (const char* name : names) {
        const BuiltinRow* row = FindRow(name);
        if (row == nullptr) {
            // Keeps the ids of the later rows; the row reads and writes nothing.
            DebugConsole.Output("INTERNAL ERROR: builtin variable %s has no getter\n", name);
            Variable_AddBuiltIn(name, nullptr, nullptr);
            continue;
        }
        // A row written with three values, such as alarm, passes the defaults -1, nullptr and
        // nullptr here, so only its getter and setter are given.
        Variable_AddBuiltIn(name, row->getter, row->setter, row->floatOffset, row->reader, row->writer);
    }
}

}  // namespace

// Must run before Variable_InitGlobalBuiltins: Variable_BuiltInNameAt assumes that the instance
// names hold the lowest positions.
void Variable_InitInstanceBuiltins()
{
    RegisterInOrder(kInstanceOrder);
}

void Variable_InitGlobalBuiltins()
{
    RegisterInOrder(kGlobalOrder);
    // Called after the fixed names, so whatever the host adds cannot shift their ids. The host
    // must be set by this point, since the pointer is used unchecked.
    g_RunHost->registerOsVariables();
}

// Computed from the two lists, 84 + 110 = 194, and not from what was registered, so it is the same
// before and after Variable_Init and leaves out anything the host adds.
int32_t Variable_BuiltInNameCount()
{
    return static_cast<int32_t>(std::size(kInstanceOrder) + std::size(kGlobalOrder));
}

// The boundary between the two kinds: a position below this value is an instance variable, and one
// from here up to the total is a global.
int32_t Variable_InstanceBuiltInNameCount()
{
    return static_cast<int32_t>(std::size(kInstanceOrder));
}

const char* Variable_BuiltInNameAt(int32_t index)
{
    constexpr auto kInstanceCount = static_cast<int32_t>(std::size(kInstanceOrder));
    if (index < 0 || index >= Variable_BuiltInNameCount())
        return nullptr;
    // Index 83 is the last instance name, webgl_enabled. Index 84 becomes 84 - 84 = 0 in the
    // second list, argument_relative.
    return index < kInstanceCount ? kInstanceOrder[index] : kGlobalOrder[index - kInstanceCount];
}

// Clearing comes first so that a repeated call numbers the names from the start again and does not
// add them behind the earlier set.
void Variable_Init()
{
    Variable_ClearBuiltIns();
    Variable_ResetRunGlobals();
    Variable_InitInstanceBuiltins();
    Variable_InitGlobalBuiltins();
}
