// A watch expression compiled here with the project's compiler into the request the runner's
// watch command reads: the bytecode with the names of its variables, functions and strings and
// the offsets where they go. Names the code unit declares with "var" are its locals.
#pragma once

#include <string>
#include <vector>

#include "DebugClient_Wire.h"

class CClientGame;

// Makes the game known to the compiler: the runner's builtins by name, in the runner's order, and
// the game's objects, whose names read as their indices (obj_counter.counter). The game must
// outlive the watches compiled.
void DebugClient_DeclareGame(const CClientGame& game);
// Whether the name is one of the variables every instance has (x, y, speed ...).
bool DebugClient_IsInstanceBuiltin(const std::string& name);
// One watch record (tag, text, code and references); false with the compile error in `error`.
// A constant expression gives its value in `constant` and no record. `instanceNames` gets the
// variables the expression reads of the instance it runs in (no instance written before them, not
// a local; the game's builtins such as room_speed left out), in first-use order.
bool DebugClient_CompileWatch(const std::string& expression, const std::vector<std::string>& locals, uint32_t tag,
                              CWireWriter* record, std::string* constant, std::vector<std::string>* instanceNames,
                              std::string* error);
