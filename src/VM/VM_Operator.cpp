// The arithmetic operators (mul, div, rem, mod, add, sub) and the bitwise ones (and, or, xor,
// shl, shr). Both operands leave the stack and the result takes their place: a variable item when
// either operand was written as one, otherwise a plain item.
#include <cmath>
#include <cstring>
#include <type_traits>

#include "Value/Code_ValueJoin.h"
#include "VM/VM_Error.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Operand.h"
#include "VM/VM_Stack.h"
#include "Platform/MemoryManager.h"

namespace {

// Mul and add leave stringError null, which sends text operands on to repeating and joining.
// divideByZero is set just for div, rem and mod, the opcodes that can report it.
struct OperatorTexts {
    const char* executionError;
    const char* stringError;  // nullptr: a text operand is an execution error
    const char* divideByZero;
};

// The tables are static, so the returned reference stays valid after the call. Sub has no case of
// its own and is reached through the default.
const OperatorTexts& ArithmeticTexts(uint8_t opcode)
{
    static const OperatorTexts kMul = {"DoMul :: Execution Error", nullptr, nullptr};
    static const OperatorTexts kDiv = {"DoDiv :: Execution Error",
                                       "DoDiv :: Execution Engine - Cannot operate on string type",
                                       "DoDiv :: Divide by zero"};
    static const OperatorTexts kRem = {"DoRem :: Execution Error",
                                       "DoRem :: Execution Engine - Cannot operate on string type",
                                       "DoRem :: Divide by zero"};
    static const OperatorTexts kMod = {"DoMod :: Execution Error",
                                       "DoMod :: Execution Engine - Cannot operate on string type",
                                       "DoMod :: Divide by zero"};
    static const OperatorTexts kAdd = {"DoAdd :: Execution Error", nullptr, nullptr};
    static const OperatorTexts kSub = {"DoSub:: Execution Error",
                                       "DoSub :: Execution Engine - Cannot operate on string type", nullptr};
    switch (opcode) {
    case VM_OP_MUL:
        return kMul;
    case VM_OP_DIV:
        return kDiv;
    case VM_OP_REM:
        return kRem;
    case VM_OP_MOD:
        return kMod;
    case VM_OP_ADD:
        return kAdd;
    default:
        return kSub;
    }
}

// Each entry has a stringError, so VM_OpBitwise passes it on without a null test. Shr is the
// default.
const OperatorTexts& BitwiseTexts(uint8_t opcode)
{
    static const OperatorTexts kAnd = {"DoAnd :: Execution Error",
                                       "DoAnd :: Execution Engine - Cannot operate on string type", nullptr};
    static const OperatorTexts kOr = {"DoOr :: Execution Error",
                                      "DoOr :: Execution Engine - Cannot operate on string type", nullptr};
    static const OperatorTexts kXor = {"DoXor :: Execution Error",
                                       "DoXor :: Execution Engine - Cannot operate on string type", nullptr};
    static const OperatorTexts kShl = {"DoShl :: Execution Error",
                                       "DoShl :: Execution Engine - Cannot operate on string type", nullptr};
    static const OperatorTexts kShr = {"DoShr :: Execution Error",
                                       "DoShr :: Execution Engine - Cannot operate on string type", nullptr};
    switch (opcode) {
    case VM_OP_AND:
        return kAnd;
    case VM_OP_OR:
        return kOr;
    case VM_OP_XOR:
        return kXor;
    case VM_OP_SHL:
        return kShl;
    default:
        return kShr;
    }
}

// Float and bool operands are not numbers here: arithmetic on them ends in the execution error,
// and bitwise operations treat a pair of bools separately.
bool IsNumber(const VMOperand& operand)
{
    return operand.type == VM_TYPE_DOUBLE || operand.type == VM_TYPE_INT || operand.type == VM_TYPE_LONG;
}

// Expects an operand that passed IsNumber, since any type besides double and int is read as an
// int64. Magnitudes above 2^53 may be rounded.
double AsDouble(const VMOperand& operand)
{
    switch (operand.type) {
    case VM_TYPE_DOUBLE:
        return operand.d;
    case VM_TYPE_INT:
        return operand.i;
    default:
        return static_cast<double>(operand.l);
    }
}

// Has the same precondition as AsDouble. Reals lose their fraction towards zero, so -2.7 gives -2.
int64_t AsLong(const VMOperand& operand)
{
    switch (operand.type) {
    case VM_TYPE_DOUBLE:
        return VM_TruncateToLong(operand.d);
    case VM_TYPE_INT:
        return operand.i;
    default:
        return operand.l;
    }
}

// Integer quotient and remainder that never trap: the lowest value divided by -1 wraps to
// itself, and its remainder is 0.
template <typename T> T Quotient(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    // Negating in unsigned arithmetic avoids signed overflow: for int32 -2147483648 the result is
    // -2147483648 again. The caller has already excluded b == 0.
    return b == -1 ? static_cast<T>(U{0} - static_cast<U>(a)) : a / b;
}
template <typename T> T Remainder(T a, T b)
{
    // The result takes the sign of the dividend: -7 and 3 give -1.
    return b == -1 ? 0 : a % b;
}

// Add, subtract and multiply wrap around; quotient and remainder by 0 answer false.
template <typename T> bool IntegerArithmetic(uint8_t opcode, T a, T b, T* value)
{
    using U = std::make_unsigned_t<T>;
    // Signed overflow would be undefined, so the sums, differences and products are formed
    // unsigned and converted back: int32 2147483647 + 1 gives -2147483648.
    const auto ua = static_cast<U>(a);
    const auto ub = static_cast<U>(b);
    switch (opcode) {
    case VM_OP_ADD:
        *value = static_cast<T>(ua + ub);
        return true;
    case VM_OP_SUB:
        *value = static_cast<T>(ua - ub);
        return true;
    case VM_OP_MUL:
        *value = static_cast<T>(ua * ub);
        return true;
    // Rem stores the whole quotient and mod the remainder: 7 and 2 give 3 for rem, 1 for mod.
    case VM_OP_REM:
        if (b == 0)
            return false;
        *value = Quotient(a, b);
        return true;
    default:  // mod
        if (b == 0)
            return false;
        *value = Remainder(a, b);
        return true;
    }
}

// Reports and answers the position the handler returns: both operands gone, nothing pushed.
uint8_t* Fail(VMContext* ctx, const VMOperandPair& pair, VMOperand* right, VMOperand* left, const char* text)
{
    // Releasing does nothing for operands that are not texts, so each caller can pass both
    // whatever their types. A caller must not use either operand afterwards.
    VM_ReleaseOperand(right);
    VM_ReleaseOperand(left);
    VM_RuntimeError(ctx, "%s", text);
    return pair.end;
}

uint8_t* ArithmeticOnNumbers(VMContext* ctx, uint8_t opcode, const OperatorTexts& texts, const VMOperandPair& pair,
                             VMOperand* right, VMOperand* left)
{
    // The result ends where the left item ended and overwrites item bytes. That works because both
    // values were already copied into the operands.
    uint8_t* out = pair.end - VM_ResultSize(pair.asVar);
    if (opcode == VM_OP_DIV) {
        // Division always gives a real quotient.
        const double divisor = AsDouble(*right);
        // Tiny divisors are refused along with 0. Two integers take this path as well, so 7 / 2
        // gives 3.5.
        if (std::fabs(divisor) < kDivideEpsilon)
            return Fail(ctx, pair, right, left, texts.divideByZero);
        VM_PutDouble(out, pair.asVar, AsDouble(*left) / divisor);
        return out;
    }
    // One real operand is enough to make the result real, whatever the type of the other.
    if (left->type == VM_TYPE_DOUBLE || right->type == VM_TYPE_DOUBLE) {
        const double a = AsDouble(*left);
        const double b = AsDouble(*right);
        double value = 0.0;
        switch (opcode) {
        case VM_OP_ADD:
            value = a + b;
            break;
        case VM_OP_SUB:
            value = a - b;
            break;
        case VM_OP_MUL:
            value = a * b;
            break;
        case VM_OP_REM: {
            // Both sides are truncated before dividing: 7.9 rem 2.5 becomes 7 / 2 and gives 3.0. A
            // divisor such as 0.5 truncates to 0 and is reported as a division by zero.
            const int64_t divisor = VM_TruncateToLong(b);
            if (divisor == 0)
                return Fail(ctx, pair, right, left, texts.divideByZero);
            value = static_cast<double>(Quotient<int64_t>(VM_TruncateToLong(a), divisor));
            break;
        }
        default:  // mod
            // Mod works on the untruncated values, so its divisor is tested against the epsilon
            // instead: 7.5 mod 2 gives 1.5.
            if (std::fabs(b) < kDivideEpsilon)
                return Fail(ctx, pair, right, left, texts.divideByZero);
            value = std::fmod(a, b);
            break;
        }
        VM_PutDouble(out, pair.asVar, value);
        return out;
    }
    // Two int32 operands stay int32 and wrap at 32 bits. Div never gets this far, so
    // IntegerArithmetic needs no case for it.
    if (left->type == VM_TYPE_INT && right->type == VM_TYPE_INT) {
        int32_t value = 0;
        if (!IntegerArithmetic(opcode, left->i, right->i, &value))
            return Fail(ctx, pair, right, left, texts.divideByZero);
        VM_PutInt(out, pair.asVar, value);
        return out;
    }
    // At least one side is int64 here; the other is widened and the result stays int64.
    int64_t value = 0;
    if (!IntegerArithmetic(opcode, AsLong(*left), AsLong(*right), &value))
        return Fail(ctx, pair, right, left, texts.divideByZero);
    VM_PutLong(out, pair.asVar, value);
    return out;
}

// The two texts joined; nullptr when the result would be too long.
char* Concatenate(const char* left, const char* right)
{
    // A null text counts as empty, which also keeps strlen from being called on null.
    return Value_JoinTexts(left, left != nullptr ? strlen(left) : 0, right, right != nullptr ? strlen(right) : 0);
}

// The text repeated `count` times; nullptr when the result would be too long.
char* Repeat(const char* text, int64_t count)
{
    // A negative count is treated as 0 instead of turning into a huge unsigned number.
    return Value_RepeatText(text, text != nullptr ? strlen(text) : 0, count > 0 ? static_cast<uint64_t>(count) : 0);
}

uint8_t* ArithmeticOnTexts(VMContext* ctx, uint8_t opcode, const OperatorTexts& texts, const VMOperandPair& pair,
                           VMOperand* right, VMOperand* left)
{
    uint8_t* out = pair.end - VM_ResultSize(pair.asVar);
    // Ends sub, div, rem and mod; only add and mul go further.
    if (texts.stringError != nullptr)
        return Fail(ctx, pair, right, left, texts.stringError);
    if (opcode == VM_OP_ADD && left->type == VM_TYPE_STRING && right->type == VM_TYPE_STRING) {
        // The joined text is built first because it reads both operands; they may be released only
        // after that.
        char* text = Concatenate(left->s, right->s);
        if (text == nullptr)
            return Fail(ctx, pair, right, left, "DoAdd :: Execution Error - the joined string would be too long");
        VM_ReleaseOperand(right);
        VM_ReleaseOperand(left);
        VM_PutText(out, pair.asVar, text);
        return out;
    }
    // The count must be on the left and the text on the right: 3 and "ab" give "ababab", and 2.9
    // repeats twice. The reverse order or an int64 count falls through to the execution error.
    if (opcode == VM_OP_MUL && right->type == VM_TYPE_STRING &&
        (left->type == VM_TYPE_DOUBLE || left->type == VM_TYPE_INT)) {
        const int64_t count = left->type == VM_TYPE_DOUBLE ? VM_TruncateToLong(left->d) : left->i;
        char* text = Repeat(right->s, count);
        if (text == nullptr)
            return Fail(ctx, pair, right, left, "DoMul :: Execution Error - the repeated string would be too long");
        // The left operand is a number here and owns nothing.
        VM_ReleaseOperand(right);
        VM_PutText(out, pair.asVar, text);
        return out;
    }
    return Fail(ctx, pair, right, left, texts.executionError);
}

// Shifts count modulo the width; shifting right keeps the sign.
template <typename T> T Bitwise(uint8_t opcode, T a, T b)
{
    using U = std::make_unsigned_t<T>;
    // 31 for int32 and 63 for int64. An int32 shift by 33 therefore shifts by 1, and one by -1
    // shifts by 31.
    constexpr T kShiftMask = sizeof(T) * 8 - 1;
    switch (opcode) {
    case VM_OP_AND:
        return a & b;
    case VM_OP_OR:
        return a | b;
    case VM_OP_XOR:
        return a ^ b;
    case VM_OP_SHL:
        // Shifting the unsigned form lets bits move through the sign position without signed
        // overflow.
        return static_cast<T>(static_cast<U>(a) << (b & kShiftMask));
    default:  // shr, arithmetic
        // For example, -8 shifted right by 1 gives -4.
        return a >> (b & kShiftMask);
    }
}

}  // namespace

// Resolves both operands, then chooses by their types: two numbers go to ArithmeticOnNumbers, a
// pair with a text goes to ArithmeticOnTexts, and the rest fails. The left operand is the deeper
// item, so sub computes deeper minus top.
uint8_t* VM_OpArithmetic(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t opcode = VM_WordOpcode(word);
    const OperatorTexts& texts = ArithmeticTexts(opcode);
    VMOperandPair pair;
    VMOperand right;
    VMOperand left;
    // On failure pair.end is already the stack pointer to return and the operands hold nothing to
    // release.
    if (!VM_TakeOperands(ctx, word, sp, &pair, &right, &left,
                         opcode == VM_OP_MUL ? "Variable is malformed" : "Malformed variable"))
        return pair.end;
    if (IsNumber(left) && IsNumber(right))
        return ArithmeticOnNumbers(ctx, opcode, texts, pair, &right, &left);
    if (left.type == VM_TYPE_STRING || right.type == VM_TYPE_STRING)
        return ArithmeticOnTexts(ctx, opcode, texts, pair, &right, &left);
    return Fail(ctx, pair, &right, &left, texts.executionError);
}

// Works on integers throughout: reals are truncated, combined as int64 and converted back. Bools
// have their own branch, and a text on either side is refused.
uint8_t* VM_OpBitwise(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    const uint8_t opcode = VM_WordOpcode(word);
    const OperatorTexts& texts = BitwiseTexts(opcode);
    VMOperandPair pair;
    VMOperand right;
    VMOperand left;
    if (!VM_TakeOperands(ctx, word, sp, &pair, &right, &left, "Malformed variable"))
        return pair.end;
    // Tested before the number branch so that a text paired with any type gets the string message;
    // Fail also frees the text.
    if (left.type == VM_TYPE_STRING || right.type == VM_TYPE_STRING)
        return Fail(ctx, pair, &right, &left, texts.stringError);
    uint8_t* out = pair.end - VM_ResultSize(pair.asVar);
    if (IsNumber(left) && IsNumber(right)) {
        // The width follows the wider operand. Reals 6.9 and 3.2 combined with and become 6 & 3,
        // stored as 2.0; two int32 values use 32-bit shifts, and an int64 on either side selects
        // 64-bit ones.
        if (left.type == VM_TYPE_DOUBLE || right.type == VM_TYPE_DOUBLE)
            VM_PutDouble(out, pair.asVar, static_cast<double>(Bitwise<int64_t>(opcode, AsLong(left), AsLong(right))));
        else if (left.type == VM_TYPE_INT && right.type == VM_TYPE_INT)
            VM_PutInt(out, pair.asVar, Bitwise<int32_t>(opcode, left.i, right.i));
        else
            VM_PutLong(out, pair.asVar, Bitwise<int64_t>(opcode, AsLong(left), AsLong(right)));
        return out;
    }
    // Shifts of bools are left to the execution error below.
    if (left.type == VM_TYPE_BOOL && right.type == VM_TYPE_BOOL && opcode != VM_OP_SHL && opcode != VM_OP_SHR) {
        // Only the value 1 counts as true; any other number stored in a bool item is false.
        const bool a = left.i == 1;
        const bool b = right.i == 1;
        const bool value = opcode == VM_OP_AND ? (a && b) : opcode == VM_OP_OR ? (a || b) : (a != b);
        // A plain store is enough: a variable never resolves to a bool, so neither item was
        // written as one and out is the place of a plain item.
        VM_StoreInt(out, value ? 1 : 0);
        return out;
    }
    // Reached by mixed pairs such as a bool with a number, by shifted bools, and by operands of
    // float type or without data.
    return Fail(ctx, pair, &right, &left, texts.executionError);
}
