// One instruction of the natively built game's code executed with the older decode
// (Code/VM_Legacy.h): words below the instructions are stepped over, an operand takes the size
// that decode gives it.
#pragma once

#include <cstdint>

struct VMContext;

// Executes the instruction at ctx->pc with the older decode and answers the new stack pointer;
// an operand running past the end of the code is a run-time error (the pc then moves past the
// word).
uint8_t* VM_DispatchLegacy(VMContext* ctx, uint8_t* sp);
