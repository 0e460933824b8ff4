#include <memory>
#include <vector>

#include "Code/Code_Variable.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"
#include "Variable/Variable_Globals.h"
#include "Variable/Variable_Slots.h"

namespace {

constexpr int32_t kInitialFlags = 10000;
constexpr int32_t kFlagGrowth = 1000;

std::unique_ptr<CVariableList> s_globals;
// One byte per user id (index = id - 100000): 1 when a globalvar declaration named it.
std::vector<uint8_t> s_assigned;

}  // namespace

CVariableList* Variable_Globals()
{
    if (!s_globals)
        s_globals = std::make_unique<CVariableList>();
    return s_globals.get();
}

bool Variable_GetGlobal(int32_t id, int32_t index, ScriptValue* out)
{
    return Variable_Globals()->GetVar(id, index, out);
}

void Variable_SetGlobal(int32_t id, int32_t index, const ScriptValue* value)
{
    Variable_Globals()->SetVar(id, index, value);
}

VariableNode* Variable_AddGlobal(int32_t id)
{
    // Only ids the name table gave out: anything else would grow the flags without bound.
    if (id < USER_VARIABLE_FIRST_ID || id - USER_VARIABLE_FIRST_ID >= Code_Variable_Count())
        return nullptr;
    const size_t slot = static_cast<size_t>(id - USER_VARIABLE_FIRST_ID);
    size_t size = s_assigned.size();
    while (size <= slot)
        size += kFlagGrowth;
    if (size != s_assigned.size())
        s_assigned.resize(size, 0);
    s_assigned[slot] = 1;
    return Variable_Globals()->FindOrAdd(id);
}

bool Variable_GlobalExists(int32_t id)
{
    if (id < USER_VARIABLE_FIRST_ID)
        return false;
    const size_t slot = static_cast<size_t>(id - USER_VARIABLE_FIRST_ID);
    return slot < s_assigned.size() && s_assigned[slot] != 0;
}

int32_t Variable_GlobalFlagCount()
{
    return static_cast<int32_t>(s_assigned.size());
}

std::vector<uint8_t>& Variable_GlobalFlags()
{
    return s_assigned;
}

void Variable_CreateGlobals()
{
    s_globals = std::make_unique<CVariableList>();
    s_assigned.assign(kInitialFlags, 0);
}

void Variable_Free()
{
    Variable_ClearBuiltIns();
    Variable_FreeGlobalSlots();
    s_globals.reset();
    std::vector<uint8_t>().swap(s_assigned);
}
