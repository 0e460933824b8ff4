// What the variable-access instructions read besides the stack: the string tables of push.s
// (the game's "STRG" table) and of the debugger's watch code (type 7).
#pragma once

#include <cstdint>

// The watch code's string table: entry i is push's text for operand i (not copied; a null entry
// pushes the empty text). nullptr or a count of 0 empties it.
void VM_SetWatchStrings(const char* const* texts, int32_t count);
int32_t VM_WatchStringCount();
