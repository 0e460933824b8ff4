// The locals pool: one variable list per nesting level of machine runs and script calls. Each run
// and each script call takes the list of the next level; it is cleared when the run or call ends,
// and kept for reuse.
#pragma once

#include <cstdint>

#include "Variable/Variable_Main.h"

// The pool's lists by level (made on first use) and the levels taken.
struct VMLocalsPool {
    CVariableList** lists;
    int32_t capacity;
    int32_t level;
};
extern VMLocalsPool g_VMLocals;

// The list of the next level when it exists and is empty; else VM_AllocLocals' slow path.
CVariableList* VM_AllocLocalsSlow();

// Takes the (empty) list of the next level and raises the level. Inline: every script call
// takes one.
inline CVariableList* VM_AllocLocals()
{
    VMLocalsPool& pool = g_VMLocals;
    if (pool.level < pool.capacity) {
        CVariableList* list = pool.lists[pool.level];
        if (list != nullptr && list->Count() == 0) {
            ++pool.level;
            return list;
        }
    }
    return VM_AllocLocalsSlow();
}
// Clears the list of the current level and lowers the level.
inline void VM_ReleaseLocals()
{
    VMLocalsPool& pool = g_VMLocals;
    if (pool.level <= 0)
        return;
    --pool.level;
    CVariableList* list = pool.lists[pool.level];
    if (list != nullptr && list->Count() != 0)
        list->Clear();
}
// The number of levels taken.
int32_t VM_LocalsLevel();
// Destroys every list of the pool (shutdown); no level may be taken.
void VM_FreeLocalsPool();
