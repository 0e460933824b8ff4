// The locals pool: one variable list per nesting level of machine runs and script calls. Each run
// and each script call takes the list of the next level; it is cleared when the run or call ends,
// and kept for reuse.
#pragma once

#include <cstdint>

class CVariableList;

// Takes the (empty) list of the next level and raises the level.
CVariableList* VM_AllocLocals();
// Clears the list of the current level and lowers the level.
void VM_ReleaseLocals();
// The number of levels taken.
int32_t VM_LocalsLevel();
// Destroys every list of the pool (shutdown); no level may be taken.
void VM_FreeLocalsPool();
