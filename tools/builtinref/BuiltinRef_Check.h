// The documentation rows checked against the builtins a family registers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builtinref/BuiltinRef_Rows.h"

// A registered builtin: its name and argument count (-1: any number).
struct BuiltinRefEntry {
    std::string name;
    int32_t argCount = 0;
};

// A family's builtins in registration order, each with its row (nullptr: none yet).
struct BuiltinRefFamily {
    std::string name;
    std::vector<BuiltinRefEntry> builtins;
    std::vector<const BuiltinDocRow*> rows;
};

// Pairs each builtin of the family with its row. Appends a fault (file:line first) for a row that
// names no builtin of the family, a second row of one builtin, arguments that do not match the
// registered count, and an example that does not compile; a builtin without a row is a fault too
// when `complete` is set, and is listed in missing either way.
void BuiltinRef_Match(BuiltinRefFamily* family, const std::vector<BuiltinDocRow>& rows, bool complete,
                      std::vector<std::string>* faults, std::vector<std::string>* missing);

// Compiles a row's example as the code of a script; false with the compiler's message.
bool BuiltinRef_ExampleCompiles(const std::string& code, std::string* error);
