/*
 * Reads the running game into plain text rows and values for the debug form. Builtins go by name
 * through one getter and are formatted, then freed; variable lists and instances are walked in the
 * order they are linked. Watches are compiled and run afresh on each evaluation, under a shared
 * time limit, and their outcome is written back into the watch itself. The row builders return new
 * vectors, so no row is kept here between calls.
 */
#include "Debug/Debug_FormRows.h"

#include <chrono>
#include <cstdio>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_RunBound.h"
#include "Code/Code_Variable.h"
#include "Debug/Debug_FormState.h"
#include "Debug/Debug_FormatValue.h"
#include "Debug/Debug_LinkTurn.h"
#include "Debug/Debug_WatchScope.h"
#include "Graphics/Graphics_Interface.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_World.h"
#include "Run/Run_Commands.h"
#include "Run/Run_CommandsTarget.h"
#include "Script/Script_Object.h"
#include "Sprite/Sprite_Table.h"
#include "Value/Code_Value.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

constexpr const char* kGlobalNames[] = {
    "mouse_x",        "mouse_y",           "mouse_button",     "mouse_button",      "mouse_lastbutton",
    "keyboard_key",   "keyboard_lastkey",  "keyboard_lastchar", "keyboard_string",  "score",
    "lives",          "health",            "room",             "room_width",        "room_height",
    "room_speed",     "room_persistent",   "cursor_sprite",    "working_directory", "temp_directory",
    "program_directory", "secure_mode",    "error_occurred",   "error_last",
};

// Each name gives one row, whatever the instance: a name that is no known builtin shows 0, so the
// row positions stay fixed.
constexpr const char* kInstanceNames[] = {
    "x", "y", "direction", "speed", "hspeed", "vspeed", "friction", "gravity", "gravity_direction", "id",
    "object_index", "sprite_index", "image_index", "image_angle", "image_speed", "image_scale", "image_alpha",
    "mask_index", "solid", "visible", "persistent", "depth", "path_index", "path_position", "path_orientation",
    "path_scale", "phy_rotation", "phy_position_x", "phy_position_y", "phy_angular_velocity",
    "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y", "phy_bullet",
    "phy_fixed_rotation", "phy_active", "phy_mass", "phy_inertia", "phy_com_x", "phy_com_y", "phy_dynamic",
    "phy_kinematic", "phy_sleeping", "phy_collision_points", "phy_collision_x", "phy_collision_y",
    "phy_col_normal_x", "phy_col_normal_y",
};

void AddVariables(std::vector<DebugRow>* rows, const CVariableList* variables)
{
    if (variables == nullptr)
        return;
    for (const VariableNode* node = variables->First(); node != nullptr; node = node->allNext)
        rows->push_back(DebugRow{Code_Variable_GetName(node->id), Debug_FormatValue(&node->value), ""});
}

}  // namespace

bool DebugForm_BuiltinValue(CGameInstance* self, const char* name, ScriptValue* out)
{
    const int32_t id = Variable_FindBuiltIn(name);
    if (id < 0)
        return false;
    Variable_GetValue(self, id, -1, out);
    return true;
}

std::string DebugForm_BuiltinText(CGameInstance* self, const char* name)
{
    ScriptValue value = ScriptValue::Real(0);
    // An unknown name returns here before anything was stored, so there is nothing to free.
    if (!DebugForm_BuiltinValue(self, name, &value))
        return "0";
    std::string text = Debug_FormatValue(&value);
    ScriptValue::Free(&value);
    return text;
}

std::vector<DebugRow> DebugForm_GlobalRows(CGameInstance* scratch)
{
    std::vector<DebugRow> rows;
    for (const char* name : kGlobalNames)
        rows.push_back(DebugRow{name, DebugForm_BuiltinText(scratch, name), ""});
    AddVariables(&rows, Variable_Globals());
    return rows;
}

std::vector<DebugRow> DebugForm_InstanceRows()
{
    std::vector<DebugRow> rows;
    const CRoomInstances* room = Instance_CurrentRoom();
    if (room == nullptr)
        return rows;
    for (const CGameInstance* at = room->active.first; at != nullptr; at = at->next) {
        // Skipped without a row, so row numbers count live instances, not places in the list.
        if (!Run_TargetLive(at))
            continue;
        const char* object = Object_GetName(at->i_objindex);
        const char* sprite = Sprite_GetName(at->i_spriteindex);
        // A null name becomes an empty cell, as a std::string must not be built from a null
        // pointer.
        rows.push_back(DebugRow{std::to_string(at->i_id), object != nullptr ? object : "",
                                sprite != nullptr ? sprite : ""});
    }
    return rows;
}

std::vector<DebugRow> DebugForm_LocalRows(int32_t instanceId)
{
    std::vector<DebugRow> rows;
    // With no text given, only the id can match, never an object name.
    CGameInstance* instance = DebugForm_FindInstance(instanceId, nullptr);
    if (instance == nullptr)
        return rows;
    for (const char* name : kInstanceNames)
        rows.push_back(DebugRow{name, DebugForm_BuiltinText(instance, name), ""});
    AddVariables(&rows, Instance_VariablesOf(instance));
    return rows;
}

void DebugForm_EvaluateWatches(std::vector<DebugWatch>* watches, CGameInstance* scratch)
{
    const CDebugWatchScope quiet;
    // The watches of a frame run 2 s in all: one that runs past them is stopped, those after it
    // are not run, and the game steps on. The one stopped stays stopped: run again each frame, a
    // watch that never ends would hold every frame for the whole turn.
    const CDebugTurn turn;
    for (DebugWatch& watch : *watches) {
        if (watch.ranOut)
            continue;
        // Checked before anything is compiled. ranOut stays false here, so this watch gets its
        // chance on a later frame.
        if (CDebugTurn::Spent()) {
            watch.value = "Unable to evaluate (not run: the watches before it took the " + Debug_TurnBudgetText() +
                          " the watches of a frame may run)";
            continue;
        }
        // Both error marks are cleared for each watch; otherwise one failed watch would make those
        // after it fail too.
        g_WatchError = false;
        Error_ClearFlag();
        CCode code(watch.expression.c_str(), true);
        bool ok = code.Compile("watch") && !Error_FlagIsSet();
        ScriptValue result = ScriptValue::Real(0);
        if (ok) {
            // What is left of the turn, not a fixed share: after a first watch of 0.5 s the second
            // may run about 1.5 s. Kept in a variable because the message below names the time
            // given.
            const std::chrono::milliseconds given = CDebugTurn::Left();
            CCodeRunBound bound{given};
            // Success needs both: the run returning true and no watch error raised during it.
            ok = Code_ExecuteOrErrorText(scratch, scratch, &code, &result) && !g_WatchError;
            // Taken whether or not the run succeeded and tested first, so the time limit's text
            // wins over the plain failure.
            watch.ranOut = bound.Drop();
            if (watch.ranOut) {
                // The continue below skips the release at the end of the loop, so the result is
                // freed here.
                ScriptValue::Free(&result);
                watch.value =
                    "Unable to evaluate (" + Debug_RanLongText(given, "of a frame") + "; change it to run it again)";
                continue;
            }
        }
        watch.value = ok ? Debug_FormatValue(&result) : "Unable to evaluate";
        ScriptValue::Free(&result);
    }
}

CGameInstance* DebugForm_InstanceUnderMouse()
{
    const auto x = static_cast<float>(GR_Window_ViewsMouseGetX(0));
    const auto y = static_cast<float>(GR_Window_ViewsMouseGetY(0));
    return Run_FindInTarget(TARGET_ALL, [&](CGameInstance* at) { return at->ContainsPoint(x, y, 1); });
}

int32_t DebugForm_ActiveInstanceCount()
{
    int32_t count = 0;
    // The test returns false each time, so the search never settles on an instance and goes
    // through them all.
    Run_FindInTarget(TARGET_ALL, [&](CGameInstance*) {
        ++count;
        return false;
    });
    return count;
}
