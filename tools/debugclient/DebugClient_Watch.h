// A watch expression compiled here with the project's compiler into the request the runner's
// watch command reads: the bytecode with the names of its variables, functions and strings and
// the offsets where they go. Names the code unit declares with "var" are its locals.
#pragma once

#include <string>
#include <vector>

#include "DebugClient_Wire.h"

class CClientGame;

// Makes the game known to the compiler: the runner's builtins by name, in the runner's order, the
// game's scripts by name, and the game's objects, whose names read as their indices
// (obj_counter.counter). The game must outlive the watches compiled.
void DebugClient_DeclareGame(const CClientGame& game);
// Whether the name is one of the variables every instance has (x, y, speed ...).
bool DebugClient_IsInstanceBuiltin(const std::string& name);
// What compiling a watch gives: one watch record (tag, text, code and references), or for a
// constant expression its value and no record, or why it does not compile.
struct CompiledWatch {
    CWireWriter record;
    std::string constant;
    // The variables the expression reads of the instance it runs in (no instance written before
    // them, not a local; the game's builtins such as room_speed left out), in first-use order.
    std::vector<std::string> instanceNames;
    // The game's own variables it reads as global.NAME, in first-use order.
    std::vector<std::string> globalNames;
    // Why it does not compile, on one line: "position P: MESSAGE".
    std::string error;
};

// False when the expression does not compile, the reason in `out->error`.
bool DebugClient_CompileWatch(const std::string& expression, const std::vector<std::string>& locals, uint32_t tag,
                              CompiledWatch* out);
