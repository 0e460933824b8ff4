// Registration of the "Misc.." family in its fixed order, each builtin with its argument count
// (-1: any number). The external calls, the window, program and clipboard builtins and the date
// builtins take their places in this order as they are built.
#include "Code/Code_Function.h"
#include "Function/Function_Misc.h"
#include "Function/Function_DataInterface.h"

namespace {

struct MiscBuiltin {
    const char* name;
    BuiltinHandler handler;
    int32_t argCount;
};

constexpr MiscBuiltin kMiscBuiltins[] = {
    // Events.
    {"event_inherited", F_EventInherited, 0},
    {"event_perform", F_EventPerform, 2},
    {"event_user", F_EventUser, 1},
    {"event_perform_object", F_EventPerformObject, 3},
    // Debug output.
    {"show_debug_message", F_ShowDebugMessage, 1},
    {"show_debug_overlay", F_ShowDebugOverlay, 1},
    // Variables by name.
    {"variable_global_exists", F_VariableGlobalExists, 1},
    {"variable_global_get", F_VariableGlobalGet, 1},
    {"variable_global_array_get", F_VariableGlobalArrayGet, 2},
    {"variable_global_array2_get", F_VariableGlobalArray2Get, 3},
    {"variable_global_set", F_VariableGlobalSet, 2},
    {"variable_global_array_set", F_VariableGlobalArraySet, 3},
    {"variable_global_array2_set", F_VariableGlobalArray2Set, 4},
    {"variable_local_exists", F_VariableLocalExists, 1},
    {"variable_local_get", F_VariableLocalGet, 1},
    {"variable_local_array_get", F_VariableLocalArrayGet, 2},
    {"variable_local_array2_get", F_VariableLocalArray2Get, 3},
    {"variable_local_set", F_VariableLocalSet, 2},
    {"variable_local_array_set", F_VariableLocalArraySet, 3},
    {"variable_local_array2_set", F_VariableLocalArray2Set, 4},
};

}  // namespace

void InitMiscFunctions()
{
    for (const MiscBuiltin& builtin : kMiscBuiltins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}
