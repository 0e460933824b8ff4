// The outcome of a comparison opcode (slt, sle, seq, sne, sge, sgt): on the difference of two
// reals against the comparison epsilon, or on an ordering. Shared by the comparison handler and
// the dispatch loop's fast path.
#pragma once

#include <cstdint>

#include "VM/VM_Format.h"

inline bool VM_CompareDifference(uint8_t opcode, double difference, double epsilon)
{
    switch (opcode) {
    case VM_OP_SLT:
        return difference < -epsilon;
    case VM_OP_SLE:
        return difference <= epsilon;
    case VM_OP_SEQ:
        // The bounds count as equal, so that an epsilon of 0 leaves equal reals equal.
        return difference >= -epsilon && difference <= epsilon;
    case VM_OP_SNE:
        return difference < -epsilon || difference > epsilon;
    case VM_OP_SGE:
        return difference >= -epsilon;
    default:  // sgt
        return difference > epsilon;
    }
}

// `order` is negative, zero or positive.
inline bool VM_CompareOrder(uint8_t opcode, int order)
{
    switch (opcode) {
    case VM_OP_SLT:
        return order < 0;
    case VM_OP_SLE:
        return order <= 0;
    case VM_OP_SEQ:
        return order == 0;
    case VM_OP_SNE:
        return order != 0;
    case VM_OP_SGE:
        return order >= 0;
    default:  // sgt
        return order > 0;
    }
}
