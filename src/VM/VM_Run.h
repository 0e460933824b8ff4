// The machine's dispatch loop (VM_Run.cpp).
#pragma once

#include <cstdint>

struct VMContext;

// Runs the context's code from its pc to the end of its outermost code unit, or until an error
// or a stop ends the run, starting with the stack pointer `sp`; `kinds` is the code's table of
// kinds when the caller has it at hand (made and current), else nullptr and the loop looks it
// up. Answers the stack pointer left.
uint8_t* VM_RunCode(VMContext* ctx, uint8_t* sp, const uint8_t* kinds);
