// The dispatch loop's runs (VM_FastSequences.h): the instructions of a run done one after the
// other by their fast paths, with no dispatch between them.
#pragma once

#include <cstring>
#include <tuple>

#include "VM/VM_FastPath.h"
#include "VM/VM_FastSequences.h"

namespace VMFast {

// The instruction at `pc` (its word and address in `word` and `at`) and those after it, `sp`
// following each. False when one declines: `pc`, `word`, `at` and `sp` then are those of that
// instruction, which has changed nothing, with everything before it done.
template <uint8_t First, uint8_t... Rest>
[[gnu::always_inline]] inline bool RunKinds(uint32_t& pc, uint32_t& word, const uint8_t*& at, uint8_t*& sp,
                                            VMRegisters& r, VMContext* ctx)
{
    uint8_t* next = RunKind<First, false>(word, sp, at + 4, r, ctx);
    if (next == nullptr)
        return false;
    sp = next;
    if constexpr (sizeof...(Rest) == 0) {
        return true;
    } else {
        pc = r.pc;
        at = r.code + pc;
        memcpy(&word, at, 4);
        return RunKinds<Rest...>(pc, word, at, sp, r, ctx);
    }
}

template <typename Run> struct RunOf;
template <uint8_t... Kinds> struct RunOf<VMKindRun<Kinds...>> {
    [[gnu::always_inline]] static bool Go(uint32_t& pc, uint32_t& word, const uint8_t*& at, uint8_t*& sp,
                                          VMRegisters& r, VMContext* ctx)
    {
        return RunKinds<Kinds...>(pc, word, at, sp, r, ctx);
    }
};

template <size_t Index>
[[gnu::always_inline]] inline bool RunSequence(uint32_t& pc, uint32_t& word, const uint8_t*& at, uint8_t*& sp,
                                               VMRegisters& r, VMContext* ctx)
{
    return RunOf<std::tuple_element_t<Index, VMFastRuns>>::Go(pc, word, at, sp, r, ctx);
}

}  // namespace VMFast
