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

// What an opcode's words can be made of: the kind's family, decided once per opcode.
enum class OpFamily : uint8_t { None, Push, Pop, Popz, Conv, Branch, Arith, Compare, Call, Ret, Break };

constexpr OpFamily FamilyOf(uint8_t opcode)
{
    switch (opcode) {
    case VM_OP_PUSH:
        return OpFamily::Push;
    case VM_OP_POP:
        return OpFamily::Pop;
    case VM_OP_POPZ:
        return OpFamily::Popz;
    case VM_OP_CONV:
        return OpFamily::Conv;
    case VM_OP_B:
    case VM_OP_BT:
    case VM_OP_BF:
        return OpFamily::Branch;
    case VM_OP_ADD:
    case VM_OP_SUB:
    case VM_OP_MUL:
    case VM_OP_DIV:
        return OpFamily::Arith;
    case VM_OP_SLT:
    case VM_OP_SLE:
    case VM_OP_SEQ:
    case VM_OP_SNE:
    case VM_OP_SGE:
    case VM_OP_SGT:
        return OpFamily::Compare;
    case VM_OP_CALL:
        return OpFamily::Call;
    case VM_OP_RET:
        return OpFamily::Ret;
    case VM_OP_BREAK:
        return OpFamily::Break;
    default:
        return OpFamily::None;
    }
}

// The kind of a word of `family` with its first type (bits 0-3 of the head) and second (4-7).
constexpr uint8_t KindOf(OpFamily family, uint8_t first, uint8_t second)
{
    switch (family) {
    case OpFamily::Push:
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
    case OpFamily::Pop:
        return first == VM_TYPE_VAR ? VM_FAST_POP_VAR : VM_FAST_NONE;
    case OpFamily::Popz:
        return first == VM_TYPE_VAR ? VM_FAST_POPZ_VAR : VM_FAST_NONE;
    case OpFamily::Conv:
        return VM_FAST_CONV;
    case OpFamily::Branch:
        return VM_FAST_BRANCH;
    case OpFamily::Arith:
        return NumericKind(VM_FAST_ARITH_FIRST, second, first);
    case OpFamily::Compare:
        return NumericKind(VM_FAST_COMPARE_FIRST, second, first);
    case OpFamily::Call:
        return first == VM_TYPE_INT ? VM_FAST_CALL : VM_FAST_NONE;
    case OpFamily::Ret:
        return first == VM_TYPE_VAR ? VM_FAST_RET : VM_FAST_NONE;
    case OpFamily::Break:
        return first == VM_TYPE_E ? VM_FAST_INDEX_CHECK : VM_FAST_NONE;
    default:
        return VM_FAST_NONE;
    }
}

// Word heads are the opcode in bits 8-15 and the type nibbles in 0-7. Only the few opcodes with
// a family are visited, so the table stays within every compiler's constant-evaluation limit.
constexpr VMFastKindTable MakeKinds()
{
    VMFastKindTable table{};
    for (uint32_t opcode = 0; opcode < 256; ++opcode) {
        const OpFamily family = FamilyOf(static_cast<uint8_t>(opcode));
        if (family == OpFamily::None)
            continue;
        for (uint32_t types = 0; types < 256; ++types)
            table.kinds[(opcode << 8) | types] =
                KindOf(family, static_cast<uint8_t>(types & 0xF), static_cast<uint8_t>(types >> 4));
    }
    return table;
}

}  // namespace

// Built by the compiler: no start-up work, and correct for code run by other static constructors.
constexpr VMFastKindTable g_VMFastKinds = MakeKinds();
