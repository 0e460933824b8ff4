// What the machine's core needs of script calls: the end of a script's code without ret, and the
// unwinding of the calls still open when a run-time error ends a run.
#pragma once

#include <cstdint>

#include "VM/VM_Exec.h"

// The running script's code ended without ret (pc at the end, call depth above 0): returns a real
// 0 to its caller and answers the caller's stack pointer.
uint8_t* VM_EndOfScript(VMContext* ctx, uint8_t* sp);
// A run ended by a run-time error at call depth above 0: restores the state that every open call
// frame saved (arguments, locals, instances, code), innermost first, and ends their with blocks.
void VM_UnwindCalls(VMContext* ctx, uint8_t* sp);

// Branches taken by all runs; every 4096th pumps the window messages.
uint32_t VM_BranchCount();

// Counts a branch word executed (taken or not), pumping the window messages every 4096th, so
// long loops keep the window alive.
extern uint32_t g_VMBranchCount;
constexpr uint32_t VM_BRANCHES_PER_PUMP = 4096;
void VM_PumpMessages();
// The next branch word counted will pump.
inline bool VM_NextBranchPumps()
{
    return (g_VMBranchCount + 1) % VM_BRANCHES_PER_PUMP == 0;
}
// True when it pumped.
[[gnu::always_inline]] inline bool VM_CountBranch()
{
    if ((++g_VMBranchCount % VM_BRANCHES_PER_PUMP) != 0)
        return false;
    VM_PumpMessages();
    return true;
}
