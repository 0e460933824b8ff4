// The debugger's hold on the running machine: a stop before the next instruction, and single
// stepping (into, over, out) by source line. When a stop happens the stop handler runs; by default
// it waits in the debugger's paused loop while the debugger's server is present.
#pragma once

#include <cstdint>

struct VMContext;

enum VMStepMode : int32_t {
    VM_STEP_OFF = -1,
    VM_STEP_INTO = 0,
    VM_STEP_OVER = 1,
    VM_STEP_OUT = 2,
};

// Set while a stop is requested or stepping is on: the fetch loop then checks before every
// instruction.
extern bool g_VMDebugActive;

// Stops the running machine before its next instruction.
void VM_RequestBreak();
// Starts stepping in a mode (VM_STEP_OFF ends it). The step starts at the running code's source
// text, line and call depth (none when no code runs).
void VM_SetStepMode(int32_t mode);
int32_t VM_GetStepMode();

using VMStopHandler = void (*)(VMContext* ctx);
// Replaces what a stop does; nullptr restores the debugger's paused loop.
void VM_SetStopHandler(VMStopHandler handler);

// The fetch loop's check while g_VMDebugActive: decides whether stepping stops here and runs the
// stop handler when a stop is due.
void VM_DebugCheck(VMContext* ctx);

// The source line (1 for the first) of the instruction at a code offset, by the line table and
// the line feeds of the source text; -1 without a table, a record or a text.
int32_t VM_SourceLineAt(const VMContext* ctx, uint32_t offset);
