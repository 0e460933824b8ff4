// A watch expression compiled here with the project's compiler into the request the runner's
// watch command reads: the bytecode with the names of its variables, functions and strings and
// the offsets where they go. Names the code unit declares with "var" are its locals.
#pragma once

#include <string>
#include <vector>

#include "DebugClient_Wire.h"

class CClientGame;

// Makes the runner's builtins known to the compiler by name, in the runner's order.
void DebugClient_DeclareBuiltins(const CClientGame& game);
// One watch record (tag, text, code and references); false with the compile error in `error`.
// A constant expression gives its value in `constant` and no record.
bool DebugClient_CompileWatch(const std::string& expression, const std::vector<std::string>& locals, uint32_t tag,
                              CWireWriter* record, std::string* constant, std::string* error);
