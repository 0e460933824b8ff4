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
// Forgets a stop requested and not reached yet.
void VM_ClearBreakRequest();
// Starts stepping in a mode (VM_STEP_OFF ends it). The step starts at the running code's source
// text, line, run nesting level and call depth (none when no code runs). It stops before the first
// instruction of another line: step into in any code; step over in code no deeper than the start
// (the same call, or one it returns to); step out only in other code no deeper than the start (the
// caller). Code that a builtin runs on the way (an event it raises) is deeper than the code that
// called the builtin, so step over and step out run it through, stopping there only at a
// breakpoint.
void VM_SetStepMode(int32_t mode);
int32_t VM_GetStepMode();

using VMStopHandler = void (*)(VMContext* ctx);
// Replaces what a stop does; nullptr restores the debugger's paused loop.
void VM_SetStopHandler(VMStopHandler handler);

// The fetch loop's check while g_VMDebugActive: decides whether stepping stops here and runs the
// stop handler when a stop is due. Before an instruction that stops the machine itself (a
// breakpoint) the stop is left to it, so that a step landing there stops once.
void VM_DebugCheck(VMContext* ctx);
// Stops here at once: ends stepping and a requested stop, then runs the stop handler.
void VM_DebugStop(VMContext* ctx);

// The source line (1 for the first) of the instruction at a code offset, by the line table and
// the line feeds of the source text; -1 without a table, a record or a text.
int32_t VM_SourceLineAt(const VMContext* ctx, uint32_t offset);

// The breakpoint table: at most VM_MAX_BREAKPOINTS instruction addresses, each with the word it
// covers. The debugger sets and clears entries while the game is paused and applies them (the
// break word over each instruction) before it goes on; a breakpoint's stop removes them while it
// waits and applies them again after running the covered instruction. A code unit's breakpoints
// leave the table before its bytes are freed (VM/VM_CodeUnits.h).
constexpr int32_t VM_BREAKPOINT_SLOTS = 256;
constexpr int32_t VM_MAX_BREAKPOINTS = VM_BREAKPOINT_SLOTS - 1;

// Takes a free slot for the instruction word at `address` (nothing when the address is in the
// table already or no slot is left).
void VM_SetBreakpoint(uint8_t* address);
// Frees the slot of the address; an applied break word there gets its instruction back.
void VM_ClearBreakpoint(uint8_t* address);
// Writes the break word over every instruction of the table / writes the instructions back.
void VM_ApplyBreakpoints();
void VM_RemoveBreakpoints();
// Entries in use.
int32_t VM_BreakpointCount();
// Forgets every entry without touching the code, which may be gone (a new game, shutdown).
void VM_ClearBreakpoints();

// The debugger's forms, by an address it sent: a breakpoint is taken only at the start of an
// instruction inside a live code unit (false, nothing changed, for any other address); clearing
// an address not in the table changes nothing.
bool VM_SetBreakpointAt(uint64_t address);
void VM_ClearBreakpointAt(uint64_t address);
// Frees every slot whose address lies in [begin, end), writing the instruction back where its
// break word is applied (a code unit about to be freed).
void VM_DropBreakpointsIn(const uint8_t* begin, const uint8_t* end);
// When `address` is in the table, the instruction word the break word covers there; false
// otherwise (word unchanged).
bool VM_BreakpointCoveredWord(const uint8_t* address, uint32_t* word);
