// The high-score file's side of the table: the changed flag and entries taken as they are read.
#pragma once

#include <cstdint>

void Score_SetChanged(bool changed);
// Stores an entry, adopting `name` (a memory-manager text, or nullptr for no name).
void Score_TakeEntry(int32_t rank, char* name, int32_t score);
