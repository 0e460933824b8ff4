#include "VM/VM_FastKind.h"

#include "VM/VM_Format.h"

namespace {

// 0, 1, 2 for the operand types the numeric fast paths read (d, i, v); -1 for the others.
constexpr int NumericIndex(uint8_t type)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        return 0;
    case VM_TYPE_INT:
        return 1;
    case VM_TYPE_VAR:
        return 2;
    default:
        return -1;
    }
}

// The kind among the nine from `firstKind` for a left and a right written type, or none.
constexpr uint8_t NumericKind(uint8_t firstKind, uint8_t leftType, uint8_t rightType)
{
    const int left = NumericIndex(leftType);
    const int right = NumericIndex(rightType);
    if (left < 0 || right < 0)
        return VM_FAST_NONE;
    return static_cast<uint8_t>(firstKind + left * 3 + right);
}

// The kind of one word head (opcode in bits 8-15, second type in 4-7, first type in 0-3).
constexpr uint8_t KindOf(uint32_t head)
{
    const auto opcode = static_cast<uint8_t>(head >> 8);
    const auto first = static_cast<uint8_t>(head & 0xF);
    const auto second = static_cast<uint8_t>((head >> 4) & 0xF);
    switch (opcode) {
    case VM_OP_PUSH:
        switch (first) {
        case VM_TYPE_DOUBLE:
        case VM_TYPE_LONG:
            return VM_FAST_PUSH_SLOT8;
        case VM_TYPE_INT:
        case VM_TYPE_BOOL:
            return VM_FAST_PUSH_INT;
        case VM_TYPE_E:
            return VM_FAST_PUSH_E;
        case VM_TYPE_VAR:
            return VM_FAST_PUSH_VAR;
        default:
            return VM_FAST_NONE;
        }
    case VM_OP_POP:
        return first == VM_TYPE_VAR ? VM_FAST_POP_VAR : VM_FAST_NONE;
    case VM_OP_CONV:
        return VM_FAST_CONV;
    case VM_OP_B:
    case VM_OP_BT:
    case VM_OP_BF:
        return VM_FAST_BRANCH;
    case VM_OP_ADD:
    case VM_OP_SUB:
    case VM_OP_MUL:
    case VM_OP_DIV:
        return NumericKind(VM_FAST_ARITH_FIRST, second, first);
    case VM_OP_SLT:
    case VM_OP_SLE:
    case VM_OP_SEQ:
    case VM_OP_SNE:
    case VM_OP_SGE:
    case VM_OP_SGT:
        return NumericKind(VM_FAST_COMPARE_FIRST, second, first);
    case VM_OP_CALL:
        return first == VM_TYPE_INT ? VM_FAST_CALL : VM_FAST_NONE;
    case VM_OP_RET:
        return first == VM_TYPE_VAR ? VM_FAST_RET : VM_FAST_NONE;
    default:
        return VM_FAST_NONE;
    }
}

constexpr VMFastKindTable MakeKinds()
{
    VMFastKindTable table{};
    for (uint32_t head = 0; head < 65536; ++head)
        table.kinds[head] = KindOf(head);
    return table;
}

}  // namespace

// Built by the compiler: no start-up work, and correct for code run by other static constructors.
constexpr VMFastKindTable g_VMFastKinds = MakeKinds();
