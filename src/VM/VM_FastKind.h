// What the dispatch loop's fast paths make of an instruction word, decided once per possible
// word head (opcode and type nibbles, the word's top 16 bits) rather than by nested switches on
// every instruction: one table load and one switch on the answer.
#pragma once

#include <cstdint>

enum VMFastKind : uint8_t {
    VM_FAST_NONE = 0,  // no fast path: the loop's other paths and the handler
    VM_FAST_PUSH_SLOT8,  // push.d, push.l: the 8 operand bytes
    VM_FAST_PUSH_INT,    // push.i, push.b
    VM_FAST_PUSH_E,      // push.e: the immediate
    VM_FAST_PUSH_VAR,    // push.v
    VM_FAST_POP_VAR,     // pop.v.*
    VM_FAST_CONV,
    VM_FAST_BRANCH,  // b, bt, bf
    // add, sub, mul, div on a left and a right operand each written d, i or v: nine kinds in
    // the order left-major (dd, di, dv, id, ii, iv, vd, vi, vv).
    VM_FAST_ARITH_FIRST,
    VM_FAST_ARITH_LAST = VM_FAST_ARITH_FIRST + 8,
    // The comparisons, the same nine kinds.
    VM_FAST_COMPARE_FIRST,
    VM_FAST_COMPARE_LAST = VM_FAST_COMPARE_FIRST + 8,
    VM_FAST_CALL,  // call.i (of a script: VM_FastCall.h)
    VM_FAST_RET,   // ret.v
    VM_FAST_INDEX_CHECK,  // break.e: the array check word on an index in range
    VM_FAST_POPZ_VAR,     // popz.v: a variable item dropped (a call's result left unused)
    VM_FAST_KIND_COUNT,
    // The kind of the position just past the code's last word.
    VM_FAST_END = VM_FAST_KIND_COUNT,
    // A fused statement starts here (VM_Fused.h).
    VM_FAST_FUSED,
};

// Indexed by word >> 16. A table object rather than a pointer to one: the loop then reads the
// kind with a single load.
struct VMFastKindTable {
    uint8_t kinds[65536];
};
extern const VMFastKindTable g_VMFastKinds;

inline uint8_t VM_FastKindOf(uint32_t word)
{
    return g_VMFastKinds.kinds[word >> 16];
}
