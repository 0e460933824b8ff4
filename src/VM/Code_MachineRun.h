// The usual run of a code unit, inline for the callers that run one per instance (events): its
// bytecode on the virtual machine. Code_Execute (Code/Code_Main.h) takes every other case.
#pragma once

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Main.h"
#include "Services/Debug.h"
#include "VM/VM_Exec.h"
#include "VM/VM_RunSetup.h"

// Whether Code_Execute would run the unit's bytecode on the machine: a program or expression
// with bytecode and no compiled function, while the machine (not "-oldexec") runs code.
inline bool Code_RunsOnMachine(const CCode* code)
{
    // A unit without bytecode (compiled, constant or empty) is told apart by the first field read.
    return g_Options.useBytecode && code != nullptr && code->bytecode != nullptr &&
           code->compiledEntry == nullptr && (code->kind == CODE_KIND_PROGRAM || code->kind == CODE_KIND_EXPRESSION);
}

// Runs the bytecode of a unit Code_RunsOnMachine accepts, timed by the profiler; the machine
// reports its own errors.
inline void Code_RunOnMachine(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    ProfilerScope profile(1, code->codeId);
    VM_Execute(code->name, self, other, code->bytecode, result, code->lineInfo, code->sourceCopy);
}

// Code_RunOnMachine with the unit made ready in `setup` beforehand (for a unit run many times in a
// row, as an event over the instances of a walk).
inline void Code_RunOnMachineSetup(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, CCode* code,
                                   ScriptValue* result)
{
    ProfilerScope profile(1, code->codeId);
    VM_ExecuteSetup(setup, self, other, result);
}

// The same, run on for each further instance `next` hands over (VM_ExecuteSetupEach). `next` hands
// over none while the profiler times runs: each is then timed as a run of its own.
inline void Code_RunOnMachineSetupEach(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, CCode* code,
                                       ScriptValue* result, VMNextInstance next, void* user)
{
    ProfilerScope profile(1, code->codeId);
    VM_ExecuteSetupEach(setup, self, other, result, next, user);
}
