// The script table's side for the chunk reader: replacing the whole table.
#pragma once

#include <cstdint>

class CScript;

// Destroys the current table and takes `count` slots of scripts (nullptr for an empty index) and
// their owned names (memory manager texts); both arrays are copied, the scripts and names adopted.
void Script_ReplaceTable(CScript* const* scripts, char* const* names, int32_t count);
