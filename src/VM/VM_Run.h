// The machine's dispatch loop (VM_Run.cpp).
#pragma once

#include <cstdint>

struct VMContext;
struct VMRegisters;

// Runs the context's code from its pc to the end of its outermost code unit, or until an error
// or a stop ends the run, starting with the stack pointer `sp`; `kinds` is the code's table of
// kinds when the caller has it at hand (made and current), else nullptr and the loop looks it
// up. Answers the stack pointer left. A run that hands itself on (VMContext::each) runs the code
// again from its start for each instance it is handed.
uint8_t* VM_RunCode(VMContext* ctx, uint8_t* sp, const uint8_t* kinds);

// When a run that ended well at its outermost level is handed a further instance (VMContext::each):
// what it left let go of, the context and the registers `r` made ready to run the code again from
// its start for that instance, and the stack pointer to start with; else nullptr (the run ends).
uint8_t* VM_NextRun(VMContext* ctx, uint8_t* sp, VMRegisters* r);
