#include "Code/Code_Variable.h"

#include "Platform/MemoryManager.h"
#include "Support/Support_NameIndex.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

char** s_variableNames = nullptr;
int32_t s_variableCount = 0;
int32_t s_variableCapacity = 0;
// The entry of each name, beside the list so that a lookup does not walk it; entries without a
// name are not in it. The list never holds a name twice, so a name's entry is the first with it.
CSupportNameIndex s_variableIndex;

const char* NameAt(int32_t index)
{
    return s_variableNames[index];
}

constexpr const char* kUnknownName = "<unknown variable>";

// Appends `name`, of index hash `hash`.
int32_t AppendName(const char* name, uint32_t hash)
{
    if (s_variableCount == s_variableCapacity) {
        const int32_t capacity = s_variableCapacity == 0 ? 64 : s_variableCapacity * 2;
        s_variableNames = static_cast<char**>(MEM_REALLOC(s_variableNames, sizeof(char*) * static_cast<size_t>(capacity)));
        s_variableCapacity = capacity;
    }
    char* copy = MEM_STRDUP(name);
    s_variableNames[s_variableCount] = copy;
    if (copy != nullptr)
        s_variableIndex.Add(hash, s_variableCount);
    return USER_VARIABLE_FIRST_ID + s_variableCount++;
}

}  // namespace

int32_t Code_Variable_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    const int32_t index = s_variableIndex.Find(name, NameAt);
    return index >= 0 ? USER_VARIABLE_FIRST_ID + index : -1;
}

int32_t Code_Variable_FindOrAdd(const char* name)
{
    if (name == nullptr)
        return AppendName(name, 0);
    // One hash for the lookup and the add: the index's hash is keyed, and costs more than a probe.
    const uint32_t hash = CSupportNameIndex::Hash(name);
    const int32_t index = s_variableIndex.Find(name, hash, NameAt);
    return index >= 0 ? USER_VARIABLE_FIRST_ID + index : AppendName(name, hash);
}

int32_t Code_Variable_GetId(const char* name)
{
    const int32_t builtin = Variable_FindBuiltIn(name);
    return builtin >= 0 ? builtin : Code_Variable_FindOrAdd(name);
}

const char* Code_Variable_GetUserName(int32_t id)
{
    if (id < USER_VARIABLE_FIRST_ID || id - USER_VARIABLE_FIRST_ID >= s_variableCount)
        return kUnknownName;
    const char* name = s_variableNames[id - USER_VARIABLE_FIRST_ID];
    return name != nullptr ? name : "";
}

const char* Code_Variable_GetName(int32_t id)
{
    if (id < USER_VARIABLE_FIRST_ID)
        return Variable_GetBuiltInName(id);
    return Code_Variable_GetUserName(id);
}

int32_t Code_Variable_Count()
{
    return s_variableCount;
}

void Code_Variable_Truncate(int32_t count)
{
    if (count < 0 || count >= s_variableCount)
        return;
    s_variableIndex.Truncate(count);
    for (int32_t i = count; i < s_variableCount; ++i) {
        MEM_FREE(s_variableNames[i]);
        s_variableNames[i] = nullptr;
    }
    s_variableCount = count;
}

void Code_Variable_Free() {}
