/*
 * Keeps the builtins in one growing array whose row index is the builtin's function id, and maps
 * names to ids across scripts, extension functions and builtins. Name lookups scan the rows from
 * the front, so an earlier duplicate hides a later one. Adding, replacing, dropping or freeing
 * rows advances the generation counter, which tells holders of a row address to look it up again.
 */
#include "Code/Code_Function.h"

#include <cstdio>
#include <cstring>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Services/Extension.h"

BuiltinEntry* g_CurrentBuiltin = nullptr;
BuiltinEntry* g_BuiltinRows = nullptr;
int32_t g_BuiltinRowCount = 0;
uint32_t g_BuiltinGeneration = 0;

namespace {

constexpr int32_t kGrowth = 500;

int32_t s_functionCapacity = 0;

// The first row named exactly `name`, or -1.
int32_t FindRow(const char* name)
{
    for (int32_t i = 0; i < g_BuiltinRowCount; ++i) {
        if (std::strcmp(g_BuiltinRows[i].name, name) == 0)
            return i;
    }
    return -1;
}

}  // namespace

// The new row's index is the answer minus one. A refused name answers the unchanged count, so a
// caller can tell by comparing it with the count before.
int32_t Code_Function_Add(const char* name, BuiltinHandler handler, int32_t argCount, bool onlyReads,
                          BuiltinQuick quick)
{
    if (name == nullptr) {
        DebugConsole.Output("Code_Function_Add: a builtin without a name is not registered\n");
        return g_BuiltinRowCount;
    }
    const size_t length = std::strlen(name);
    if (length >= static_cast<size_t>(BUILTIN_NAME_SIZE)) {
        DebugConsole.Output("Code_Function_Add: the builtin name \"%.*s...\" is longer than %d characters and is not "
                            "registered\n",
                            BUILTIN_NAME_SIZE - 1, name, BUILTIN_NAME_SIZE - 1);
        return g_BuiltinRowCount;
    }
    if (g_BuiltinRowCount == s_functionCapacity) {
        // Room is added 500 rows at a time. The reallocation may move the array, so row addresses
        // taken earlier may no longer hold.
        s_functionCapacity += kGrowth;
        g_BuiltinRows = static_cast<BuiltinEntry*>(
            MEM_REALLOC(g_BuiltinRows, sizeof(BuiltinEntry) * static_cast<size_t>(s_functionCapacity)));
    }
    BuiltinEntry& row = g_BuiltinRows[g_BuiltinRowCount];
    // The length check above leaves at least one of these zeros after the name, which ends it for
    // strcmp.
    std::memset(row.name, 0, sizeof(row.name));
    std::memcpy(row.name, name, length);
    row.handler = handler;
    row.argCount = argCount;
    row.callCount = -1;
    row.onlyReads = onlyReads;
    // The quick form is kept only for a handler that just reads its arguments, as the fused call
    // relies on that.
    row.quick = onlyReads ? quick : nullptr;
    ++g_BuiltinGeneration;
    return ++g_BuiltinRowCount;
}

bool Code_Function_Replace(const char* name, BuiltinHandler handler)
{
    if (name == nullptr)
        return false;
    const int32_t row = FindRow(name);
    if (row < 0)
        return false;
    g_BuiltinRows[row].handler = handler;
    // Nothing is known of the new handler, so the promises made for the old one are withdrawn.
    g_BuiltinRows[row].onlyReads = false;
    g_BuiltinRows[row].quick = nullptr;
    ++g_BuiltinGeneration;
    return true;
}

bool Code_Function_Find(const char* name, int32_t* id)
{
    int32_t found = -1;
    if (name != nullptr && name[0] != '\0') {
        int32_t index = Script_Find(name);
        if (index >= 0) {
            // The offset keeps the id ranges apart: script 7 becomes 100007, extension function 7
            // becomes 500007, and a builtin keeps its plain row index.
            found = index + FUNCTION_SCRIPT_BASE;
        } else if ((index = Extension_FindFunction(name)) >= 0) {
            found = index + FUNCTION_EXTENSION_BASE;
        } else {
            found = FindRow(name);
        }
    }
    if (id != nullptr)
        *id = found;
    return found >= 0;
}

int32_t Code_Function_ArgCount(int32_t id)
{
    // The highest base is tested first, because an extension id such as 500003 is also above the
    // script base.
    if (id >= FUNCTION_EXTENSION_BASE)
        return Extension_GetArgCount(id - FUNCTION_EXTENSION_BASE);
    if (id >= FUNCTION_SCRIPT_BASE)
        return -1;
    if (id >= 0 && id < g_BuiltinRowCount)
        return g_BuiltinRows[id].argCount;
    return FUNCTION_NO_SUCH_ID;
}

void Code_Function_CountMessage(int32_t id, int32_t given, char* out, size_t size)
{
    const int32_t expected = Code_Function_ArgCount(id);
    const char* name = id >= 0 && id < g_BuiltinRowCount ? g_BuiltinRows[id].name : "the extension function";
    std::snprintf(out, size, "Wrong number of arguments to function or script. %s takes %d argument%s, not %d.", name,
                  expected, expected == 1 ? "" : "s", given);
}

int32_t Code_Function_Count()
{
    return g_BuiltinRowCount;
}

void Code_Function_Truncate(int32_t count)
{
    if (count < 0 || count >= g_BuiltinRowCount)
        return;
    // The current builtin must not point at a dropped row. The memory and capacity stay, and later
    // registrations reuse the rows.
    if (g_CurrentBuiltin != nullptr && g_CurrentBuiltin >= g_BuiltinRows + count)
        g_CurrentBuiltin = nullptr;
    g_BuiltinRowCount = count;
    ++g_BuiltinGeneration;
}

void Code_Function_Free()
{
    MEM_FREE(g_BuiltinRows);
    g_BuiltinRows = nullptr;
    g_BuiltinRowCount = 0;
    // Count and capacity both return to zero, so the next registration finds the table full and
    // allocates it anew.
    s_functionCapacity = 0;
    g_CurrentBuiltin = nullptr;
    ++g_BuiltinGeneration;
}
