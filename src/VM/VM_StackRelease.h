// Giving back what a stopped run leaves on its value stack. A run that a stop request (a signal, an
// error that ends the game) or a run-time error ends leaves the items its code and every open call
// had pushed: texts and variables among them own memory. Their kinds are the code's
// (VM_StackShape.h): the running code's around the instruction it stopped at, each caller's around
// its call. An item is released only where that shape and the stack the run left agree on every
// place, so a stack the code cannot tell is left as it is rather than guessed at; where several
// shapes fit (before and after the instruction), only the items they all lay alike.
#pragma once

#include <cstdint>

struct VMContext;

// Releases the items of a run that stopped (ctx->failed) at the instruction ctx->stopAt of its
// running code, below the stack pointer sp, and those of every caller whose call is still open,
// before the calls are unwound. The with states and call frames are left for the unwinding.
void VM_ReleaseStoppedItems(const VMContext* ctx, uint8_t* sp);
