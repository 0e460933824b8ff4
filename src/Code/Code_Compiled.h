// The natively built game's program: its compiled-code table, the numbers of its own instance and
// global variables (kept in fixed slots instead of variable lists), the names its code uses
// (resolved to ids at load) and the game data file built into the program. The runner installs
// none; every behaviour only the natively built game has tests Code_GetCompiledProgram.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Code/Code_Main.h"

// A name that compiled code uses, with the id it resolves to at load (-1 when it names nothing).
// Compiled code reads `id` at every use.
struct NameRef {
    const char* name;
    int32_t id;
};

// What a data file binds a code id to: a script, an object's event, the creation code of a room
// or of a room's instance, or a time line's moment.
enum CompiledUseKind : int32_t {
    COMPILED_USE_SCRIPT,
    COMPILED_USE_EVENT,
    COMPILED_USE_ROOM,
    COMPILED_USE_INSTANCE,
    COMPILED_USE_MOMENT,
};
struct CompiledCodeUse {
    CompiledUseKind kind;
    const char* owner;  // the script's, object's, room's or time line's name ("" for none)
    int32_t type;       // an event's type
    int32_t number;     // an event's subtype, an instance's id, a moment's step
};
// Writes the name the program's table gives the function for `use` (whether or not it has one)
// into name[size], cut to fit.
using CompiledUseNamer = void (*)(const CompiledCodeUse& use, char* name, size_t size);

struct CompiledProgram {
    const CompiledCodeEntry* table;  // indexed by code id
    int32_t tableCount;
    int32_t instanceSlotCount;  // own variables of every instance (0: instances use variable lists)
    int32_t globalSlotCount;    // the game's global variables
    NameRef* const* variableNames;  // null-terminated; builtin variable ids or user variable ids
    NameRef* const* functionNames;  // null-terminated; builtin indices
    const uint8_t* embeddedData;    // the game data file inside the program, or nullptr
    size_t embeddedSize;

    const char* name = nullptr;          // the program's name, for messages
    CompiledUseNamer nameUse = nullptr;  // nullptr: the program's table is not checked against a file
};

// Installs the program (and its table as the compiled-code table); nullptr removes it. The
// program is not copied and must outlive its installation.
void Code_SetCompiledProgram(const CompiledProgram* program);
// The installed program, or nullptr (the runner).
const CompiledProgram* Code_GetCompiledProgram();
// The slot counts of the installed program; 0 without one.
int32_t Code_InstanceSlotCount();
int32_t Code_GlobalSlotCount();
// Resolves every name of both lists of the installed program: a variable name to its
// Code_Variable_GetId, a function name to its builtin index. A name that resolves to nothing gets
// id -1 and one console line. Answers the number of names left unresolved.
int32_t Code_ResolveNameRefs();
