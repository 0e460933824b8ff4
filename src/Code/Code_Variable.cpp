#include "Code/Code_Variable.h"

#include <string_view>
#include <unordered_map>

#include "Platform/MemoryManager.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

char** s_variableNames = nullptr;
int32_t s_variableCount = 0;
int32_t s_variableCapacity = 0;
// Each name of the list to its entry's index, beside the list so that a lookup does not walk it.
// The keys view the list's own copies of the names; entries without a name are not in it. The
// list never holds a name twice, so each key's entry is the first with that name.
std::unordered_map<std::string_view, int32_t> s_variableIndex;

constexpr const char* kUnknownName = "<unknown variable>";

int32_t AppendName(const char* name)
{
    if (s_variableCount == s_variableCapacity) {
        const int32_t capacity = s_variableCapacity == 0 ? 64 : s_variableCapacity * 2;
        s_variableNames = static_cast<char**>(MEM_REALLOC(s_variableNames, sizeof(char*) * static_cast<size_t>(capacity)));
        s_variableCapacity = capacity;
    }
    char* copy = MEM_STRDUP(name);
    s_variableNames[s_variableCount] = copy;
    if (copy != nullptr)
        s_variableIndex.emplace(copy, s_variableCount);
    return USER_VARIABLE_FIRST_ID + s_variableCount++;
}

}  // namespace

int32_t Code_Variable_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    const auto found = s_variableIndex.find(name);
    return found != s_variableIndex.end() ? USER_VARIABLE_FIRST_ID + found->second : -1;
}

int32_t Code_Variable_FindOrAdd(const char* name)
{
    const int32_t id = Code_Variable_Find(name);
    return id >= 0 ? id : AppendName(name);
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
    for (int32_t i = count; i < s_variableCount; ++i) {
        if (s_variableNames[i] != nullptr)
            s_variableIndex.erase(s_variableNames[i]);
        MEM_FREE(s_variableNames[i]);
        s_variableNames[i] = nullptr;
    }
    s_variableCount = count;
}

void Code_Variable_Free() {}
