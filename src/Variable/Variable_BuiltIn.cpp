/*
 * Keeps the fixed table of builtin variables. Rows are appended at the end, so an id is simply a
 * row index and stays good until the table is cleared. Searches by name scan the rows in use,
 * while access by id goes through the inline range check of Variable_GetBuiltIn. Clearing raises
 * the generation and notifies the VM, since an id decoded earlier may then name another row.
 */
#include "Variable/Variable_BuiltIn.h"

#include <cstdio>
#include <cstring>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"
#include "VM/VM_CodeKinds.h"

BuiltinVariable g_BuiltinVariableRows[BUILTIN_VARIABLE_MAX];
int32_t g_BuiltinVariableCount = 0;
uint32_t g_BuiltinTableGeneration = 0;

namespace {

constexpr const char* kUnknownName = "<unknown built-in variable>";

}  // namespace

int32_t Variable_AddBuiltIn(const char* name, BuiltinGetter getter, BuiltinSetter setter, int32_t floatOffset,
                            BuiltinReader reader, BuiltinWriter writer)
{
    if (g_BuiltinVariableCount >= BUILTIN_VARIABLE_MAX) {
        DebugConsole.Output("INTERNAL ERROR: Adding too many variables\n");
        return -1;
    }
    BuiltinVariable& row = g_BuiltinVariableRows[g_BuiltinVariableCount];
    MEM_FREE(row.name);
    row.name = MEM_STRDUP(name);
    row.getter = getter;
    row.setter = setter;
    row.canSet = setter != nullptr ? 1 : 0;
    row.floatOffset = floatOffset;
    row.reader = reader;
    row.writer = writer;
    // The id is the count before the increment: the first row gets 0, the last possible one 499.
    return g_BuiltinVariableCount++;
}

int32_t Variable_FindBuiltIn(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
        if (g_BuiltinVariableRows[i].name != nullptr && strcmp(g_BuiltinVariableRows[i].name, name) == 0)
            return i;
    }
    return -1;
}

const char* Variable_GetBuiltInName(int32_t id)
{
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    return (row != nullptr && row->name != nullptr) ? row->name : kUnknownName;
}

int32_t Variable_BuiltInCount()
{
    return g_BuiltinVariableCount;
}

void Variable_ClearBuiltIns()
{
    for (BuiltinVariable& row : g_BuiltinVariableRows) {
        MEM_FREE(row.name);
        // The reset drops the freed pointer, which matters because Variable_AddBuiltIn frees
        // row.name before it stores a new one.
        row = BuiltinVariable{};
    }
    g_BuiltinVariableCount = 0;
    ++g_BuiltinTableGeneration;
    // Code tables decoded builtin ids by this table: they are made again before their next use.
    VM_CodeChanged();
}

bool Variable_DumpNames(const char* path)
{
    FILE* file = fopen(path, "w");
    if (file == nullptr)
        return false;
    bool ok = true;
    for (int32_t i = 0; i < g_BuiltinVariableCount; ++i) {
        const char* name = g_BuiltinVariableRows[i].name != nullptr ? g_BuiltinVariableRows[i].name : "";
        // The write stands before "&& ok", so later rows are still written after one fails.
        ok = fprintf(file, g_BuiltinVariableRows[i].canSet ? "%s\n" : "%s*\n", name) >= 0 && ok;
    }
    // fclose comes first so the file is closed even after a failed write; it also reports errors
    // in flushing buffered text.
    return fclose(file) == 0 && ok;
}
