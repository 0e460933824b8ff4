// The load-time check of bytecode from the game data file: every word is a known instruction,
// every operand lies inside the code, every branch lands on an instruction of the same code, and
// every string, variable and function operand names something that exists, and every stack shuffle
// that a path reaches resolves to whole items of known kind inside its with block or code
// (VM_Shuffle.h). The machine trusts checked code for these properties; what depends on the stack
// at run time (underflow) it checks itself.
#pragma once

#include <cstddef>
#include <cstdint>

// Counts that operands are checked against; a negative count leaves that kind unchecked.
struct VMVerifyLimits {
    int32_t stringCount = -1;           // push.s: indexes of the game's string table
    int32_t watchStringCount = 0;       // push of type 7: only the debugger's watch code has them
    int32_t builtinVariableCount = -1;  // variable ids below 10000
    int32_t userVariableCount = -1;     // variable ids from 100000
    int32_t builtinCount = -1;          // call: function ids below 100000
    int32_t scriptCount = -1;           // call: ids from 100000
    int32_t extensionCount = -1;        // call: ids from 500000
    int32_t maxBuiltinArguments = 255;  // arguments of a builtin call
};

// Most arguments of a script or extension call (the argument slots).
constexpr int32_t VM_MAX_CALL_ARGUMENTS = 16;
// Most items one dup may push.
constexpr int32_t VM_MAX_DUP_COUNT = 256;

// True when the code passes; otherwise false with a description (offset and fault) in `error`
// (cut to errorSize; error may be null). Code that passes has its shuffles recorded for the
// machine, by address: it must stay where it is while it may run.
bool VM_VerifyCode(const uint8_t* code, int32_t length, const VMVerifyLimits& limits, char* error, size_t errorSize);
