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
// Makes the count `count`, as if that many branches had been taken (tests set when the next pump
// falls).
void VM_SetBranchCount(uint32_t count);

// Counts a branch word executed (taken or not), pumping the window messages every 4096th, so
// long loops keep the window alive. The count is kept as the branches left before the next pump
// (1 to 4096) and the count at which it falls: counting one is a decrement and a test.
extern uint32_t g_VMBranchesToPump;
extern uint32_t g_VMNextPumpAt;
constexpr uint32_t VM_BRANCHES_PER_PUMP = 4096;
void VM_PumpMessages();
// The next branch word counted will pump.
inline bool VM_NextBranchPumps()
{
    return g_VMBranchesToPump == 1;
}
// Counts one branch word that will not pump (VM_NextBranchPumps is false).
inline void VM_CountQuietBranch()
{
    --g_VMBranchesToPump;
}
// Counts two branch words when neither of them pumps; false (nothing counted) when one would.
inline bool VM_CountTwoQuietBranches()
{
    if (g_VMBranchesToPump <= 2)
        return false;
    g_VMBranchesToPump -= 2;
    return true;
}
// True when it pumped.
[[gnu::always_inline]] inline bool VM_CountBranch()
{
    if (--g_VMBranchesToPump != 0)
        return false;
    g_VMBranchesToPump = VM_BRANCHES_PER_PUMP;
    g_VMNextPumpAt += VM_BRANCHES_PER_PUMP;
    VM_PumpMessages();
    return true;
}
