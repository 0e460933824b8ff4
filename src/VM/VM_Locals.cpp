#include "VM/VM_Locals.h"

#include "Platform/MemoryManager.h"
#include "Variable/Variable_Main.h"

namespace {

CVariableList** s_lists = nullptr;
int32_t s_capacity = 0;
int32_t s_level = 0;

}  // namespace

CVariableList* VM_AllocLocals()
{
    if (s_level >= s_capacity) {
        // Doubling keeps deep recursion from copying the table at every new level.
        const int32_t grown = s_capacity < 8 ? 8 : s_capacity * 2;
        s_lists = static_cast<CVariableList**>(MEM_REALLOC(s_lists, static_cast<size_t>(grown) * sizeof(*s_lists)));
        for (int32_t i = s_capacity; i < grown; ++i)
            s_lists[i] = nullptr;
        s_capacity = grown;
    }
    CVariableList*& list = s_lists[s_level];
    if (list == nullptr)
        list = new CVariableList();
    else if (list->Count() != 0)
        list->Clear();
    ++s_level;
    return list;
}

void VM_ReleaseLocals()
{
    if (s_level <= 0)
        return;
    --s_level;
    if (s_lists[s_level] != nullptr && s_lists[s_level]->Count() != 0)
        s_lists[s_level]->Clear();
}

int32_t VM_LocalsLevel()
{
    return s_level;
}

void VM_FreeLocalsPool()
{
    for (int32_t i = 0; i < s_capacity; ++i)
        delete s_lists[i];
    MEM_FREE(s_lists);
    s_lists = nullptr;
    s_capacity = 0;
    s_level = 0;
}
