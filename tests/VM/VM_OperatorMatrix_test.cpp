// Every two-operand operator over every pair of written types (d f i l b v s e), checked against
// the rules of the operator tables: which pairs compute, in which domain, where the result goes,
// and which report which error. The left operand is 6 and the right 4 (booleans true, texts "6"
// and "4", variables reals), so each domain gives a value of its own (6 / 4 is 1.5 as a real).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "VM/VMOperandCases.h"
#include "VM/VMTestSupport.h"
#include "VM/VM_Format.h"

namespace {

using namespace vm_cases;

const uint8_t kTypes[] = {VM_TYPE_DOUBLE, VM_TYPE_FLOAT, VM_TYPE_INT,    VM_TYPE_LONG,
                          VM_TYPE_BOOL,   VM_TYPE_VAR,   VM_TYPE_STRING, VM_TYPE_E};

const uint8_t kMatrixOperators[] = {VM_OP_ADD, VM_OP_SUB, VM_OP_MUL, VM_OP_DIV, VM_OP_REM, VM_OP_MOD,
                                    VM_OP_AND, VM_OP_OR,  VM_OP_XOR, VM_OP_SHL, VM_OP_SHR, VM_OP_SLT,
                                    VM_OP_SLE, VM_OP_SEQ, VM_OP_SNE, VM_OP_SGE, VM_OP_SGT};

Item Operand(uint8_t type, bool left)
{
    switch (type) {
    case VM_TYPE_DOUBLE:
        return D(left ? 6 : 4);
    case VM_TYPE_FLOAT:
        return F(left ? 6 : 4);
    case VM_TYPE_INT:
        return I(left ? 6 : 4);
    case VM_TYPE_LONG:
        return L(left ? 6 : 4);
    case VM_TYPE_BOOL:
        return B(true);
    case VM_TYPE_VAR:
        return V(left ? 6 : 4);
    case VM_TYPE_STRING:
        return S(left ? "6" : "4");
    default:
        return None(type);
    }
}

// The number an operand stands for once resolved (a variable holds a real).
double Number(uint8_t type, bool left)
{
    return type == VM_TYPE_BOOL ? 1 : left ? 6 : 4;
}

bool IsArithmetic(uint8_t op)
{
    return op >= VM_OP_MUL && op <= VM_OP_SUB;
}
bool IsComparison(uint8_t op)
{
    return op >= VM_OP_SLT && op <= VM_OP_SGT;
}
bool IsNumeric(uint8_t type)
{
    return type == VM_TYPE_DOUBLE || type == VM_TYPE_INT || type == VM_TYPE_LONG;
}

const char* OperatorName(uint8_t op)
{
    switch (op) {
    case VM_OP_ADD:
        return "DoAdd";
    case VM_OP_SUB:
        return "DoSub";
    case VM_OP_MUL:
        return "DoMul";
    case VM_OP_DIV:
        return "DoDiv";
    case VM_OP_REM:
        return "DoRem";
    case VM_OP_MOD:
        return "DoMod";
    case VM_OP_AND:
        return "DoAnd";
    case VM_OP_OR:
        return "DoOr";
    case VM_OP_XOR:
        return "DoXor";
    case VM_OP_SHL:
        return "DoShl";
    default:
        return "DoShr";
    }
}

// Error texts are kept alive for the Expect that points at them.
struct MatrixOutcome {
    Expect expect;
    std::string error;
};

MatrixOutcome Failure(const std::string& text)
{
    MatrixOutcome outcome{Err(""), text};
    return outcome;
}
std::string ExecutionError(uint8_t op)
{
    // sub's text has no space before its colons.
    return op == VM_OP_SUB ? "DoSub:: Execution Error" : std::string(OperatorName(op)) + " :: Execution Error";
}
// How a comparison's error names an operand of the written type: the variables hold reals.
std::string KindText(uint8_t type)
{
    return VM_TypeKindText(type == VM_TYPE_VAR ? VM_TYPE_DOUBLE : type);
}
std::string StringError(uint8_t op)
{
    return std::string(OperatorName(op)) + " :: Execution Engine - Cannot operate on string type";
}

// A numeric result in its domain, as a plain item or (either side written v) a variable.
Expect Real(double v, bool asVar)
{
    return asVar ? RV(v) : RD(v);
}
Expect Long(int64_t v, bool asVar)
{
    return asVar ? RVL(v) : RL(v);
}
Expect Int(int32_t v, bool asVar)
{
    return asVar ? RVI(v) : RI(v);
}

// The results of 6 op 4 by the rules of the tables.
double ArithmeticValue(uint8_t op)
{
    switch (op) {
    case VM_OP_ADD:
        return 10;
    case VM_OP_SUB:
        return 2;
    case VM_OP_MUL:
        return 24;
    case VM_OP_REM:
        return 1;  // the quotient truncated
    default:       // mod
        return 2;
    }
}
int64_t BitwiseValue(uint8_t op)
{
    switch (op) {
    case VM_OP_AND:
        return 4;
    case VM_OP_OR:
        return 6;
    case VM_OP_XOR:
        return 2;
    case VM_OP_SHL:
        return 96;
    default:  // shr
        return 0;
    }
}
bool ComparisonValue(uint8_t op, double difference)
{
    switch (op) {
    case VM_OP_SLT:
        return difference < 0;
    case VM_OP_SLE:
        return difference <= 0;
    case VM_OP_SEQ:
        return difference == 0;
    case VM_OP_SNE:
        return difference != 0;
    case VM_OP_SGE:
        return difference >= 0;
    default:
        return difference > 0;
    }
}

MatrixOutcome Expected(uint8_t op, uint8_t leftType, uint8_t rightType)
{
    const bool asVar = leftType == VM_TYPE_VAR || rightType == VM_TYPE_VAR;
    // A variable holding a real is read as a double.
    const uint8_t left = leftType == VM_TYPE_VAR ? uint8_t{VM_TYPE_DOUBLE} : leftType;
    const uint8_t right = rightType == VM_TYPE_VAR ? uint8_t{VM_TYPE_DOUBLE} : rightType;
    const bool anyReal = left == VM_TYPE_DOUBLE || right == VM_TYPE_DOUBLE;
    const bool bothNumeric = IsNumeric(left) && IsNumeric(right);
    const bool bothInt = left == VM_TYPE_INT && right == VM_TYPE_INT;
    const bool anyText = left == VM_TYPE_STRING || right == VM_TYPE_STRING;

    if (IsComparison(op)) {
        const auto integer = [](uint8_t t) { return t == VM_TYPE_INT || t == VM_TYPE_BOOL; };
        const auto whole = [](uint8_t t) { return t == VM_TYPE_INT || t == VM_TYPE_LONG; };
        const double difference = Number(leftType, true) - Number(rightType, false);
        if (bothNumeric || (integer(left) && integer(right)) || (whole(left) && whole(right)))
            return {RB(ComparisonValue(op, difference)), ""};
        if ((left == VM_TYPE_DOUBLE && right == VM_TYPE_BOOL) || (left == VM_TYPE_BOOL && right == VM_TYPE_DOUBLE))
            return {RB(ComparisonValue(op, difference)), ""};  // 5 and -3: nothing to truncate
        if (left == VM_TYPE_STRING && right == VM_TYPE_STRING)
            return {RB(ComparisonValue(op, 1)), ""};  // "6" sorts after "4"
        return Failure("DoSet :: Invalid comparison type: cannot compare " + KindText(leftType) + " with " +
                       KindText(rightType));
    }

    if (IsArithmetic(op)) {
        if (bothNumeric) {
            if (op == VM_OP_DIV)
                return {Real(1.5, asVar), ""};  // a real quotient for every pair
            if (anyReal)
                return {Real(ArithmeticValue(op), asVar), ""};
            if (bothInt)
                return {Int(static_cast<int32_t>(ArithmeticValue(op)), asVar), ""};
            return {Long(static_cast<int64_t>(ArithmeticValue(op)), asVar), ""};
        }
        if (anyText) {
            if (op == VM_OP_SUB || op == VM_OP_DIV || op == VM_OP_REM || op == VM_OP_MOD)
                return Failure(StringError(op));
            if (op == VM_OP_ADD && left == VM_TYPE_STRING && right == VM_TYPE_STRING)
                return {asVar ? RVS("64") : RS("64"), ""};
            if (op == VM_OP_MUL && right == VM_TYPE_STRING && (left == VM_TYPE_DOUBLE || left == VM_TYPE_INT))
                return {asVar ? RVS("444444") : RS("444444"), ""};
        }
        return Failure(ExecutionError(op));
    }

    // and, or, xor, shl, shr
    if (anyText)
        return Failure(StringError(op));
    if (bothNumeric) {
        if (anyReal)
            return {Real(static_cast<double>(BitwiseValue(op)), asVar), ""};
        if (bothInt)
            return {Int(static_cast<int32_t>(BitwiseValue(op)), asVar), ""};
        return {Long(BitwiseValue(op), asVar), ""};
    }
    if (left == VM_TYPE_BOOL && right == VM_TYPE_BOOL && op != VM_OP_SHL && op != VM_OP_SHR)
        return {RB(op != VM_OP_XOR), ""};  // true and true, true or true; true xor true is false
    return Failure(ExecutionError(op));
}

using VMOperatorMatrixTest = VMTest;

TEST_F(VMOperatorMatrixTest, EveryOperatorOverEveryPairOfTypes)
{
    for (uint8_t op : kMatrixOperators) {
        for (uint8_t leftType : kTypes) {
            for (uint8_t rightType : kTypes) {
                const std::string what =
                    std::string(VM_OpcodeName(op)) + VM_TypeName(rightType) + VM_TypeName(leftType);
                MatrixOutcome outcome = Expected(op, leftType, rightType);
                outcome.expect.error = outcome.error.empty() ? nullptr : outcome.error.c_str();
                CVMHarness h;
                PushItem(h, Operand(leftType, true));
                PushItem(h, Operand(rightType, false));
                h.Exec(VM_MakeWord(op, rightType, leftType));
                if (outcome.expect.error == nullptr) {
                    EXPECT_FALSE(g_WatchError) << what << ": " << VM_LastErrorText();
                    CheckTop(h, outcome.expect, what);
                    EXPECT_EQ(h.Depth(), 0u) << what;
                    continue;
                }
                // A comparison leaves false in place of its operands (when they took room); the
                // other operators leave nothing.
                const bool room = g_VMStackItemSize[leftType] + g_VMStackItemSize[rightType] != 0;
                const size_t after = IsComparison(op) && room ? VM_SLOT_SIZE : 0;
                CheckError(h, outcome.expect, what, after);
                if (h.Depth() == VM_SLOT_SIZE && after != 0) {
                    EXPECT_EQ(h.TopInt(), 0) << what;
                    h.Drop(VM_TYPE_BOOL);
                }
            }
        }
    }
}

}  // namespace
