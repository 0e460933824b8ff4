#include "Variable/Variable_BuiltIn.h"

#include <cstdio>
#include <cstring>

#include "Base/Base_Console.h"
#include "Platform/MemoryManager.h"

namespace {

BuiltinVariable s_rows[BUILTIN_VARIABLE_MAX];
int32_t s_count = 0;

constexpr const char* kUnknownName = "<unknown built-in variable>";

}  // namespace

int32_t Variable_AddBuiltIn(const char* name, BuiltinGetter getter, BuiltinSetter setter)
{
    if (s_count >= BUILTIN_VARIABLE_MAX) {
        DebugConsole.Output("INTERNAL ERROR: Adding too many variables\n");
        return -1;
    }
    BuiltinVariable& row = s_rows[s_count];
    MEM_FREE(row.name);
    row.name = MEM_STRDUP(name);
    row.getter = getter;
    row.setter = setter;
    row.canSet = setter != nullptr ? 1 : 0;
    return s_count++;
}

int32_t Variable_FindBuiltIn(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < s_count; ++i) {
        if (s_rows[i].name != nullptr && strcmp(s_rows[i].name, name) == 0)
            return i;
    }
    return -1;
}

const BuiltinVariable* Variable_GetBuiltIn(int32_t id)
{
    return (id >= 0 && id < s_count) ? &s_rows[id] : nullptr;
}

const char* Variable_GetBuiltInName(int32_t id)
{
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    return (row != nullptr && row->name != nullptr) ? row->name : kUnknownName;
}

int32_t Variable_BuiltInCount()
{
    return s_count;
}

void Variable_ClearBuiltIns()
{
    for (BuiltinVariable& row : s_rows) {
        MEM_FREE(row.name);
        row = BuiltinVariable{};
    }
    s_count = 0;
}

bool Variable_DumpNames(const char* path)
{
    FILE* file = fopen(path, "w");
    if (file == nullptr)
        return false;
    bool ok = true;
    for (int32_t i = 0; i < s_count; ++i) {
        const char* name = s_rows[i].name != nullptr ? s_rows[i].name : "";
        ok = fprintf(file, s_rows[i].canSet ? "%s\n" : "%s*\n", name) >= 0 && ok;
    }
    return fclose(file) == 0 && ok;
}
