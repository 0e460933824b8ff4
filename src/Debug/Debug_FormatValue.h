// The text the local debug form shows for a script value.
#pragma once

#include <string>

struct ScriptValue;

// A real with as few decimals as show it (none, 2, 4, 6 or 8; else 10); a string as it is; 32-
// and 64-bit integers as integers; "array[rows]"; "undefined"; "ptr 0x..." for a pointer.
std::string Debug_FormatValue(const ScriptValue* value);
