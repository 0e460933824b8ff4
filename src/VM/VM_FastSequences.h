// Runs of instructions the dispatch loop executes back to back, without a dispatch between them:
// the shapes the bytecode generator makes for `x = x + k`, `x += y`, `if (x < k)` and the parts of
// longer expressions. Each instruction of a run is still done by its own fast path, so a run means
// exactly what its instructions mean one by one; where one of them declines, the loop carries on
// from that instruction as it would have anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>

#include "VM/VM_FastKind.h"

template <uint8_t... Kinds> struct VMKindRun {
    static constexpr size_t count = sizeof...(Kinds);
    static constexpr uint8_t kinds[sizeof...(Kinds)] = {Kinds...};
};

namespace VMRuns {

// The arithmetic and comparison kinds by their left and right written types (0 d, 1 i, 2 v).
constexpr uint8_t Arith(int left, int right)
{
    return static_cast<uint8_t>(VM_FAST_ARITH_FIRST + left * 3 + right);
}
constexpr uint8_t Compare(int left, int right)
{
    return static_cast<uint8_t>(VM_FAST_COMPARE_FIRST + left * 3 + right);
}

constexpr uint8_t PV = VM_FAST_PUSH_VAR;
constexpr uint8_t PE = VM_FAST_PUSH_E;
constexpr uint8_t PI = VM_FAST_PUSH_INT;
constexpr uint8_t PD = VM_FAST_PUSH_SLOT8;
constexpr uint8_t POP = VM_FAST_POP_VAR;
constexpr uint8_t BR = VM_FAST_BRANCH;
constexpr uint8_t AVD = Arith(2, 0);
constexpr uint8_t AVI = Arith(2, 1);
constexpr uint8_t AVV = Arith(2, 2);
constexpr uint8_t CVD = Compare(2, 0);
constexpr uint8_t CVI = Compare(2, 1);
constexpr uint8_t CVV = Compare(2, 2);

}  // namespace VMRuns

// Longest first: the table maker takes the first run that matches at a position. A branch only
// ends a run: after it the next instruction is not the following word.
using VMFastRuns = std::tuple<
    // x = x + k, x = y op z, if (x < k), if (x < y)
    VMKindRun<VMRuns::PV, VMRuns::PE, VMRuns::AVI, VMRuns::POP>,
    VMKindRun<VMRuns::PV, VMRuns::PI, VMRuns::AVI, VMRuns::POP>,
    VMKindRun<VMRuns::PV, VMRuns::PD, VMRuns::AVD, VMRuns::POP>,
    VMKindRun<VMRuns::PV, VMRuns::PV, VMRuns::AVV, VMRuns::POP>,
    VMKindRun<VMRuns::PV, VMRuns::PE, VMRuns::CVI, VMRuns::BR>,
    VMKindRun<VMRuns::PV, VMRuns::PI, VMRuns::CVI, VMRuns::BR>,
    VMKindRun<VMRuns::PV, VMRuns::PD, VMRuns::CVD, VMRuns::BR>,
    VMKindRun<VMRuns::PV, VMRuns::PV, VMRuns::CVV, VMRuns::BR>,
    // ... op k, stored; the operations of longer expressions
    VMKindRun<VMRuns::PE, VMRuns::AVI, VMRuns::POP>,
    VMKindRun<VMRuns::PI, VMRuns::AVI, VMRuns::POP>,
    VMKindRun<VMRuns::PD, VMRuns::AVD, VMRuns::POP>,
    VMKindRun<VMRuns::PV, VMRuns::PV, VMRuns::AVV>,
    VMKindRun<VMRuns::PV, VMRuns::PE, VMRuns::AVI>,
    VMKindRun<VMRuns::PV, VMRuns::PI, VMRuns::AVI>,
    VMKindRun<VMRuns::PV, VMRuns::PD, VMRuns::AVD>,
    VMKindRun<VMRuns::PV, VMRuns::PV>,
    VMKindRun<VMRuns::PE, VMRuns::AVI>,
    VMKindRun<VMRuns::PI, VMRuns::AVI>,
    VMKindRun<VMRuns::PD, VMRuns::AVD>,
    VMKindRun<VMRuns::AVV, VMRuns::POP>,
    VMKindRun<VMRuns::CVV, VMRuns::BR>,
    VMKindRun<VMRuns::CVI, VMRuns::BR>,
    VMKindRun<VMRuns::CVD, VMRuns::BR>,
    // x = k, x = y
    VMKindRun<VMRuns::PE, VMRuns::POP>,
    VMKindRun<VMRuns::PI, VMRuns::POP>,
    VMKindRun<VMRuns::PD, VMRuns::POP>,
    VMKindRun<VMRuns::PV, VMRuns::POP>>;

constexpr size_t VM_FAST_RUN_COUNT = std::tuple_size_v<VMFastRuns>;
// A run's dispatch kind: after the single instructions' kinds.
constexpr uint8_t VM_FAST_RUN_FIRST = VM_FAST_KIND_COUNT;
// The kind of the position just past the code's last word.
constexpr uint8_t VM_FAST_END = VM_FAST_RUN_FIRST + VM_FAST_RUN_COUNT;
// A fused statement starts here (VM_Fused.h).
constexpr uint8_t VM_FAST_FUSED = VM_FAST_END + 1;
static_assert(VM_FAST_FUSED < 254);
