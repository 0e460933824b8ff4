// The comparisons slt, sle, seq, sne, sge and sgt: both operands leave the stack and a boolean
// item takes their place. Reals compare through the comparison epsilon, integers by value, texts
// byte by byte.
#include <cmath>
#include <cstring>

#include "VM/VM_CompareRules.h"
#include "VM/VM_Error.h"
#include "VM/VM_Format.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Value/Value_Epsilon.h"

namespace {

enum class PairClass {
    Real,         // a double with a double or an integer
    RealBoolean,  // a double with a boolean: the difference truncated first
    Integer,      // 32-bit integers and booleans
    Long,         // a 64-bit integer with an integer or another 64-bit integer
    Text,
    Invalid,
};

bool IsInteger(uint8_t type)
{
    return type == VM_TYPE_INT || type == VM_TYPE_BOOL;
}

PairClass Classify(uint8_t left, uint8_t right)
{
    if (left == VM_TYPE_DOUBLE || right == VM_TYPE_DOUBLE) {
        const uint8_t other = left == VM_TYPE_DOUBLE ? right : left;
        if (other == VM_TYPE_DOUBLE || other == VM_TYPE_INT || other == VM_TYPE_LONG)
            return PairClass::Real;
        return other == VM_TYPE_BOOL ? PairClass::RealBoolean : PairClass::Invalid;
    }
    if (IsInteger(left) && IsInteger(right))
        return PairClass::Integer;
    if ((left == VM_TYPE_LONG && (right == VM_TYPE_LONG || right == VM_TYPE_INT)) ||
        (right == VM_TYPE_LONG && left == VM_TYPE_INT))
        return PairClass::Long;
    if (left == VM_TYPE_STRING && right == VM_TYPE_STRING)
        return PairClass::Text;
    return PairClass::Invalid;
}

double ComparedDouble(const VMOperand& operand)
{
    switch (operand.type) {
    case VM_TYPE_DOUBLE:
        return operand.d;
    case VM_TYPE_LONG:
        return static_cast<double>(operand.l);
    default:
        return operand.i;
    }
}

int64_t ComparedLong(const VMOperand& operand)
{
    return operand.type == VM_TYPE_LONG ? operand.l : operand.i;
}

int OrderOf(int64_t a, int64_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// A comparison always leaves a boolean in place of its operands (false after an error), unless
// the operands took no room at all.
uint8_t* PushBoolean(uint8_t* sp, uint8_t* end, bool value)
{
    if (end - sp < static_cast<ptrdiff_t>(VM_SLOT_SIZE))
        return end;
    uint8_t* out = end - VM_SLOT_SIZE;
    VM_StoreInt(out, value ? 1 : 0);
    return out;
}

}  // namespace

uint8_t* VM_OpCompare(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t opcode = VM_WordOpcode(word);
    VMOperandPair pair;
    VMOperand right;
    VMOperand left;
    bool value = false;
    if (!VM_TakeOperands(ctx, word, sp, &pair, &right, &left, "Malformed variable"))
        return PushBoolean(sp, pair.end, false);
    switch (Classify(left.type, right.type)) {
    case PairClass::Real:
        value = VM_CompareDifference(opcode, ComparedDouble(left) - ComparedDouble(right), Math_GetEpsilon());
        break;
    case PairClass::RealBoolean:
        value = VM_CompareDifference(opcode, std::trunc(ComparedDouble(left) - ComparedDouble(right)), Math_GetEpsilon());
        break;
    case PairClass::Integer:
    case PairClass::Long:
        value = VM_CompareOrder(opcode, OrderOf(ComparedLong(left), ComparedLong(right)));
        break;
    case PairClass::Text: {
        const char* a = left.s != nullptr ? left.s : "";
        const char* b = right.s != nullptr ? right.s : "";
        value = VM_CompareOrder(opcode, strcmp(a, b));
        VM_ReleaseOperand(&right);
        VM_ReleaseOperand(&left);
        break;
    }
    case PairClass::Invalid:
        VM_ReleaseOperand(&right);
        VM_ReleaseOperand(&left);
        VM_RuntimeError(ctx, "DoSet :: Invalid comparison type: cannot compare %s with %s", VM_TypeKindText(left.type),
                        VM_TypeKindText(right.type));
        break;
    }
    return PushBoolean(sp, pair.end, value);
}
