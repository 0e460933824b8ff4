/*
 * Hands out variable lists like a stack: level counts those taken, and lists stay in the table for
 * the next call at the same depth.
 */
#include "VM/VM_Locals.h"

#include "Platform/MemoryManager.h"

VMLocalsPool g_VMLocals = {nullptr, 0, 0};

CVariableList* VM_AllocLocalsSlow()
{
    VMLocalsPool& pool = g_VMLocals;
    if (pool.level >= pool.capacity) {
        // Doubling keeps deep recursion from copying the table at every new level.
        const int32_t grown = pool.capacity < 8 ? 8 : pool.capacity * 2;
        pool.lists =
            static_cast<CVariableList**>(MEM_REALLOC(pool.lists, static_cast<size_t>(grown) * sizeof(*pool.lists)));
        // New slots must be null, because null is what makes a list get created below and what
        // lets VM_FreeLocalsPool delete up to capacity.
        for (int32_t i = pool.capacity; i < grown; ++i)
            pool.lists[i] = nullptr;
        pool.capacity = grown;
    }
    // A reference, so a new list lands in the table.
    CVariableList*& list = pool.lists[pool.level];
    if (list == nullptr)
        list = new CVariableList();
    else if (list->Count() != 0)
        list->Clear();
    ++pool.level;
    return list;
}

int32_t VM_LocalsLevel()
{
    return g_VMLocals.level;
}

void VM_FreeLocalsPool()
{
    VMLocalsPool& pool = g_VMLocals;
    for (int32_t i = 0; i < pool.capacity; ++i)
        delete pool.lists[i];
    MEM_FREE(pool.lists);
    pool = VMLocalsPool{nullptr, 0, 0};
}
