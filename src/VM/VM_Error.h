// Run-time errors of the running bytecode. Outside a debugger watch evaluation they are fatal:
// the report goes through Error_RuntimeFatal, which shows it and ends the process. During a watch
// evaluation the run ends at once instead (its pc moves to the end of the code), the watch error
// flag is raised and the handler that met the error completes its step.
#pragma once

#include <cstddef>

struct VMContext;

// Longest message kept; longer ones are cut.
constexpr size_t VM_ERROR_TEXT_SIZE = 1024;

// Reports a run-time error of the running code and ends its run (ctx may be null). Outside a watch
// evaluation the error is fatal: it ends the game (Error_RuntimeFatal).
void VM_RuntimeError(VMContext* ctx, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The message of the last run-time error reported by the machine ("" when none since the last
// clear), for the debugger's watch window.
const char* VM_LastErrorText();
void VM_ClearLastError();
