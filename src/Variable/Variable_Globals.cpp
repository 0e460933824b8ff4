/*
 * Owns the global variable list and, beside it, the flags of the ids that globalvar declarations
 * named. Reads and writes by id go straight to the list without looking at the flags;
 * Variable_AddGlobal sets a flag and makes the node together. g_VariableAnyGlobalAssigned
 * summarises the flags, so code that replaces them must bring it up to date as well.
 */
#include <algorithm>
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

}  // namespace

std::vector<uint8_t> g_VariableGlobalAssigned;
bool g_VariableAnyGlobalAssigned = false;

CVariableList* Variable_Globals()
{
    // Made on first use, so callers get a list even before Variable_CreateGlobals or after
    // Variable_Free.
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
    size_t size = g_VariableGlobalAssigned.size();
    // Grows in steps of 1000 until the slot fits: from 10000 flags, slot 12345 gives 13000. Flags
    // already set are kept.
    while (size <= slot)
        size += kFlagGrowth;
    if (size != g_VariableGlobalAssigned.size())
        g_VariableGlobalAssigned.resize(size, 0);
    g_VariableGlobalAssigned[slot] = 1;
    g_VariableAnyGlobalAssigned = true;
    return Variable_Globals()->FindOrAdd(id);
}

int32_t Variable_GlobalFlagCount()
{
    return static_cast<int32_t>(g_VariableGlobalAssigned.size());
}

const std::vector<uint8_t>& Variable_GlobalFlags()
{
    return g_VariableGlobalAssigned;
}

void Variable_SwapGlobalFlags(std::vector<uint8_t>* flags)
{
    g_VariableGlobalAssigned.swap(*flags);
    // Worked out again from the flags just swapped in; a stale false would make
    // Variable_GlobalExists deny every id.
    g_VariableAnyGlobalAssigned = std::any_of(g_VariableGlobalAssigned.begin(), g_VariableGlobalAssigned.end(),
                                              [](uint8_t flag) { return flag != 0; });
}

void Variable_CreateGlobals()
{
    s_globals = std::make_unique<CVariableList>();
    g_VariableGlobalAssigned.assign(kInitialFlags, 0);
    g_VariableAnyGlobalAssigned = false;
}

void Variable_Free()
{
    Variable_ClearBuiltIns();
    Variable_FreeGlobalSlots();
    s_globals.reset();
    // Swapping with an empty temporary releases the memory, which clear() need not do.
    std::vector<uint8_t>().swap(g_VariableGlobalAssigned);
    g_VariableAnyGlobalAssigned = false;
}
