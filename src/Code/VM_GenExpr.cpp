// Expressions: constants, calls, variable reads, unary and binary operations.
#include <cmath>
#include <cstring>

#include "Code/Code_Phase1.h"
#include "Code/Code_Tree.h"
#include "Code/VM_GenEmit.h"

namespace {

bool FitsImmediateReal(double value)
{
    return value >= kImmediateMin && value <= kImmediateMax;
}

void EmitString(VMGen* gen, const CodeNode& node)
{
    const int32_t index = gen->strings->Intern(node.value.text != nullptr ? node.value.text : "");
    if (index < 0) {
        VMGen_Fail(gen, node.position, "Too many string constants.");
        return;
    }
    VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_STRING);
    VMGen_EmitOperand32(gen, static_cast<uint32_t>(index));
    VMGen_PushType(gen, VM_TYPE_STRING);
}

void EmitReal(VMGen* gen, double value)
{
    // 2^63 itself does not fit a 64-bit integer.
    constexpr double kLongLimit = 9223372036854775808.0;
    // Negative zero is no integer: an integer push would drop its sign.
    const bool integral = std::isfinite(value) && std::trunc(value) == value && !(value == 0 && std::signbit(value));
    if (integral && FitsImmediateReal(value)) {
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_E, 0, static_cast<int32_t>(value));
        VMGen_PushType(gen, VM_TYPE_INT);
    } else if (integral && value >= INT32_MIN && value <= INT32_MAX) {
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_INT);
        VMGen_EmitOperand32(gen, static_cast<uint32_t>(static_cast<int32_t>(value)));
        VMGen_PushType(gen, VM_TYPE_INT);
    } else if (integral && value >= -kLongLimit && value < kLongLimit) {
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_LONG);
        VMGen_EmitOperand64(gen, static_cast<uint64_t>(static_cast<int64_t>(value)));
        VMGen_PushType(gen, VM_TYPE_LONG);
    } else {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        VMGen_Emit(gen, VM_OP_PUSH, VM_TYPE_DOUBLE);
        VMGen_EmitOperand64(gen, bits);
        VMGen_PushType(gen, VM_TYPE_DOUBLE);
    }
}

void EmitConstant(VMGen* gen, const CodeNode& node)
{
    if (node.value.Kind() == VALUE_STRING)
        EmitString(gen, node);
    else
        EmitReal(gen, node.value.Kind() == VALUE_REAL ? node.value.real : 0.0);
}

// Arguments last to first, each a variable; then call.i with the count in the immediate.
void EmitCall(VMGen* gen, const CodeNode& node)
{
    for (int32_t i = node.ChildCount() - 1; i >= 0; --i) {
        VMGen_EmitExpression(gen, node.children[static_cast<size_t>(i)]);
        VMGen_Convert(gen, VM_TYPE_VAR);
    }
    VMGen_Emit(gen, VM_OP_CALL, VM_TYPE_INT, 0, node.ChildCount());
    VMGen_EmitOperand32(gen, static_cast<uint32_t>(node.id));
    for (int32_t i = 0; i < node.ChildCount(); ++i)
        VMGen_PopType(gen);
    VMGen_PushType(gen, VM_TYPE_VAR);
}

bool IsInteger(uint8_t type)
{
    return type == VM_TYPE_INT || type == VM_TYPE_LONG;
}

void EmitUnary(VMGen* gen, const CodeNode& node)
{
    VMGen_EmitExpression(gen, node.children[0]);
    const uint8_t type = VMGen_TopType(gen);
    switch (node.id) {
    case TOKEN_NOT:
        if (type == VM_TYPE_DOUBLE || type == VM_TYPE_FLOAT || type == VM_TYPE_INT || type == VM_TYPE_LONG ||
            type == VM_TYPE_VAR)
            VMGen_Convert(gen, VM_TYPE_BOOL);
        VMGen_Emit(gen, VM_OP_NOT, VMGen_TopType(gen));
        return;
    case TOKEN_MINUS:
        // A boolean is negated as the number it stands for (0 or 1), not as a truth value; it and
        // an integer as a real, whose 0 negated is -0.
        if (type == VM_TYPE_BOOL || IsInteger(type))
            VMGen_Convert(gen, VM_TYPE_DOUBLE);
        VMGen_Emit(gen, VM_OP_NEG, VMGen_TopType(gen));
        return;
    case TOKEN_BIT_NOT:
        // So is a boolean under ~: not.b would be the logical not.
        if (type == VM_TYPE_DOUBLE || type == VM_TYPE_FLOAT || type == VM_TYPE_VAR || type == VM_TYPE_BOOL)
            VMGen_Convert(gen, VM_TYPE_INT);
        VMGen_Emit(gen, VM_OP_NOT, VMGen_TopType(gen));
        return;
    default:  // unary plus leaves the value as it is
        return;
    }
}

enum class OperatorClass { Compare, Logical, Arithmetic, Bitwise };

struct BinaryOperator {
    int32_t token;
    uint8_t opcode;
    OperatorClass kind;
};

constexpr BinaryOperator kOperators[] = {
    {TOKEN_ASSIGN, VM_OP_SEQ, OperatorClass::Compare},      {TOKEN_EQUAL, VM_OP_SEQ, OperatorClass::Compare},
    {TOKEN_LESS, VM_OP_SLT, OperatorClass::Compare},        {TOKEN_LESS_EQUAL, VM_OP_SLE, OperatorClass::Compare},
    {TOKEN_NOT_EQUAL, VM_OP_SNE, OperatorClass::Compare},   {TOKEN_GREATER_EQUAL, VM_OP_SGE, OperatorClass::Compare},
    {TOKEN_GREATER, VM_OP_SGT, OperatorClass::Compare},     {TOKEN_AND, VM_OP_AND, OperatorClass::Logical},
    {TOKEN_OR, VM_OP_OR, OperatorClass::Logical},           {TOKEN_XOR, VM_OP_XOR, OperatorClass::Logical},
    {TOKEN_PLUS, VM_OP_ADD, OperatorClass::Arithmetic},     {TOKEN_MINUS, VM_OP_SUB, OperatorClass::Arithmetic},
    {TOKEN_TIMES, VM_OP_MUL, OperatorClass::Arithmetic},    {TOKEN_DIVIDE, VM_OP_DIV, OperatorClass::Arithmetic},
    {TOKEN_DIV, VM_OP_REM, OperatorClass::Arithmetic},      {TOKEN_MOD, VM_OP_MOD, OperatorClass::Arithmetic},
    {TOKEN_BIT_OR, VM_OP_OR, OperatorClass::Bitwise},       {TOKEN_BIT_AND, VM_OP_AND, OperatorClass::Bitwise},
    {TOKEN_BIT_XOR, VM_OP_XOR, OperatorClass::Bitwise},     {TOKEN_SHIFT_LEFT, VM_OP_SHL, OperatorClass::Bitwise},
    {TOKEN_SHIFT_RIGHT, VM_OP_SHR, OperatorClass::Bitwise},
};

const BinaryOperator* FindOperator(int32_t token)
{
    for (const BinaryOperator& op : kOperators) {
        if (op.token == token)
            return &op;
    }
    return nullptr;
}

// What an operand needs before the instruction: logical operators take truth values, bitwise
// ones integers, arithmetic turns a truth value into its number.
void PrepareOperand(VMGen* gen, OperatorClass kind)
{
    switch (kind) {
    case OperatorClass::Logical:
        VMGen_Convert(gen, VM_TYPE_BOOL);
        break;
    case OperatorClass::Bitwise:
        VMGen_Convert(gen, VM_TYPE_INT);
        break;
    case OperatorClass::Arithmetic:
        if (VMGen_TopType(gen) == VM_TYPE_BOOL)
            VMGen_Convert(gen, VM_TYPE_INT);
        break;
    case OperatorClass::Compare:
        break;
    }
}

// The right operand where the machine has no instruction for the pair as it stands, or one that
// computes otherwise: arithmetic on two integers is a real's like every other (no wrapping at 32
// bits, a zero product of a negative number is -0, and / is a real division); comparisons as
// VMGen_AdjustCompared says.
void AdjustRightOperand(VMGen* gen, const BinaryOperator& op, uint8_t left)
{
    if (op.kind == OperatorClass::Compare)
        VMGen_AdjustCompared(gen, left);
    else if (op.kind == OperatorClass::Arithmetic && IsInteger(left) && IsInteger(VMGen_TopType(gen)))
        VMGen_Convert(gen, VM_TYPE_DOUBLE);
}

void EmitBinary(VMGen* gen, const CodeNode& node)
{
    const BinaryOperator* op = FindOperator(node.id);
    if (op == nullptr) {
        VMGen_Fail(gen, node.position, "Internal error: unknown binary operator.");
        return;
    }
    VMGen_EmitExpression(gen, node.children[0]);
    PrepareOperand(gen, op->kind);
    const uint8_t left = VMGen_TopType(gen);
    VMGen_EmitExpression(gen, node.children[1]);
    PrepareOperand(gen, op->kind);
    AdjustRightOperand(gen, *op, left);
    const uint8_t right = VMGen_PopType(gen);
    VMGen_PopType(gen);
    VMGen_Emit(gen, op->opcode, right, left);
    VMGen_PushType(gen, VMGen_ResultType(op->opcode, left, right));
}

// Bytes of a stack item in the data file's layout, which decides the result of pairs the
// machine does not compute itself.
int32_t ItemSize(uint8_t type)
{
    switch (type) {
    case VM_TYPE_VAR:
        return 16;
    case VM_TYPE_DOUBLE:
    case VM_TYPE_LONG:
        return 8;
    default:
        return 4;
    }
}

}  // namespace

uint8_t VMGen_ResultType(uint8_t opcode, uint8_t left, uint8_t right)
{
    if (opcode >= VM_OP_SLT && opcode <= VM_OP_SGT)
        return VM_TYPE_BOOL;
    if (left == VM_TYPE_VAR || right == VM_TYPE_VAR)
        return VM_TYPE_VAR;
    const bool logical = opcode == VM_OP_AND || opcode == VM_OP_OR || opcode == VM_OP_XOR;
    if (logical && left == VM_TYPE_BOOL && right == VM_TYPE_BOOL)
        return VM_TYPE_BOOL;
    if (opcode == VM_OP_ADD && left == VM_TYPE_STRING && right == VM_TYPE_STRING)
        return VM_TYPE_STRING;
    if (opcode == VM_OP_MUL && right == VM_TYPE_STRING && (left == VM_TYPE_DOUBLE || left == VM_TYPE_INT))
        return VM_TYPE_STRING;
    const auto numeric = [](uint8_t t) { return t == VM_TYPE_DOUBLE || t == VM_TYPE_INT || t == VM_TYPE_LONG; };
    if (numeric(left) && numeric(right)) {
        if (left == VM_TYPE_DOUBLE || right == VM_TYPE_DOUBLE)
            return VM_TYPE_DOUBLE;
        return left == VM_TYPE_INT && right == VM_TYPE_INT ? VM_TYPE_INT : VM_TYPE_LONG;
    }
    // A pair the machine refuses at run time: the larger item, the left on a tie.
    return ItemSize(right) > ItemSize(left) ? right : left;
}

void VMGen_EmitExpression(VMGen* gen, const CodeNode& node)
{
    if (gen->failed)
        return;
    switch (node.kind) {
    case NODE_CONSTANT:
        EmitConstant(gen, node);
        return;
    case NODE_CALL:
        EmitCall(gen, node);
        return;
    case NODE_VARIABLE:
    case NODE_PLAIN_VARIABLE:
        VMGen_EmitVariableRead(gen, node);
        return;
    case NODE_UNARY:
        EmitUnary(gen, node);
        return;
    case NODE_BINARY:
        EmitBinary(gen, node);
        return;
    default:
        VMGen_Fail(gen, node.position, "(Sub-)expression expected.");
        return;
    }
}
