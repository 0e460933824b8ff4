// The installed program of the natively built game and the resolution of its name lists.
#include "Code/Code_Compiled.h"

#include "Base/Base_Console.h"
#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"

namespace {

const CompiledProgram* s_program = nullptr;

}  // namespace

// Keeps the program pointer and the compiled-code table in step: removing the program also
// installs an empty table, so no entry of the removed program stays reachable through it.
void Code_SetCompiledProgram(const CompiledProgram* program)
{
    s_program = program;
    if (program != nullptr)
        Code_SetCompiledTable(program->table, program->tableCount);
    else
        Code_SetCompiledTable(nullptr, 0);
}

const CompiledProgram* Code_GetCompiledProgram()
{
    return s_program;
}

// A missing program and a zero or negative count both read as 0, so the answer is never negative.
int32_t Code_InstanceSlotCount()
{
    return s_program != nullptr && s_program->instanceSlotCount > 0 ? s_program->instanceSlotCount : 0;
}

int32_t Code_GlobalSlotCount()
{
    return s_program != nullptr && s_program->globalSlotCount > 0 ? s_program->globalSlotCount : 0;
}

// Writes the ids straight into the program's own NameRef records, so it has to run after the
// program is installed and before compiled code reads an id. Each list may be absent. A name is
// counted once per record: two unknown variable records and one unknown function give 3.
int32_t Code_ResolveNameRefs()
{
    if (s_program == nullptr)
        return 0;
    int32_t unresolved = 0;
    if (s_program->variableNames != nullptr) {
        // A null or empty name skips the lookup and gets -1, so it is reported and counted like an
        // unknown one.
        for (NameRef* const* ref = s_program->variableNames; *ref != nullptr; ++ref) {
            (*ref)->id = (*ref)->name != nullptr && (*ref)->name[0] != '\0' ? Code_Variable_GetId((*ref)->name) : -1;
            if ((*ref)->id < 0) {
                DebugConsole.Output("Variable name \"%s\" of the compiled code names nothing\n",
                                    (*ref)->name != nullptr ? (*ref)->name : "");
                ++unresolved;
            }
        }
    }
    if (s_program->functionNames != nullptr) {
        for (NameRef* const* ref = s_program->functionNames; *ref != nullptr; ++ref) {
            // Only ids from 0 to FUNCTION_SCRIPT_BASE - 1 are kept; FUNCTION_SCRIPT_BASE itself is
            // already refused and stored as -1.
            int32_t id = -1;
            // Compiled code calls builtins only: a script or extension of the same name does not count.
            if (!Code_Function_Find((*ref)->name, &id) || id < 0 || id >= FUNCTION_SCRIPT_BASE)
                id = -1;
            (*ref)->id = id;
            if (id < 0) {
                DebugConsole.Output("Function \"%s\" of the compiled code is no builtin\n",
                                    (*ref)->name != nullptr ? (*ref)->name : "");
                ++unresolved;
            }
        }
    }
    return unresolved;
}
