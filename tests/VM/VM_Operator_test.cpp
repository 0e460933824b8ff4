/*
 * Executes single two-operand instructions on a harness stack and checks the value or error each
 * one leaves. The tests are mostly tables of operand pairs with a hand-worked result, which one
 * runner pushes, executes and compares row by row. The rows sit at the edges of each domain:
 * wrap-around, truncation, shift counts past the width, near-zero divisors, null texts and operand
 * kinds an operator refuses. Real comparisons also depend on an epsilon that outlives a row, so
 * the test that changes it puts it back. Stack underflow is tested without the runner, since the
 * runner supplies both operands.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "VM/VMOperandCases.h"
#include "VM/VMTestSupport.h"
#include "VM/VM_Format.h"
#include "Function/Function_DataInterface.h"

namespace {

using namespace vm_cases;

// A row expects either a value or an error: a null expect.error selects the value check, and a
// non-null one the error check.
struct BinaryCase {
    uint8_t opcode;
    // Pushed first, so it lies below the right operand. The order matters for sub, div, rem, mod,
    // the shifts and the ordered comparisons, and for mul with a text, where D(3), S("ab") repeats
    // but S("ab"), D(2) is an error.
    Item left;
    Item right;
    Expect expect;
};

// Labels a failed check with its row, counted from 0 over the table's entries, so comment lines
// inside a table do not count.
std::string DescribeRow(size_t row, uint8_t opcode, const Item& left, const Item& right)
{
    // The right type is named before the left, the same order as in the instruction word, so the
    // label reads like the instruction and not like the row.
    return "row " + std::to_string(row) + ": " + VM_OpcodeName(opcode) + VM_TypeName(right.type) +
           VM_TypeName(left.type);
}

// Pushes left then right, runs the operator with the right operand's type first, and checks
// what it leaves.
void RunBinaryTable(const BinaryCase* cases, size_t count)
{
    for (size_t row = 0; row < count; ++row) {
        const BinaryCase& c = cases[row];
        // A new harness for each row keeps leftovers of a failed row from shifting the operands of
        // the next.
        CVMHarness h;
        PushItem(h, c.left);
        PushItem(h, c.right);
        // The types must match what was just pushed, top of stack first. For I(-1) + L(5) the word
        // is made with VM_TYPE_LONG, then VM_TYPE_INT; swapped, it would describe a different
        // pair.
        h.Exec(VM_MakeWord(c.opcode, c.right.type, c.left.type));
        const std::string what = DescribeRow(row, c.opcode, c.left, c.right);
        if (c.expect.error != nullptr) {
            // Comparisons push false after their error; other operators push nothing.
            const bool compare = c.opcode >= VM_OP_SLT && c.opcode <= VM_OP_SGT;
            // The last argument is the stack depth expected after the error: one slot for a
            // comparison's false, 0 when both operands are gone and nothing replaced them.
            CheckError(h, c.expect, what, compare ? VM_SLOT_SIZE : 0);
            // The top is read only if exactly one slot is there, so a wrong depth does not lead to
            // reading or dropping an item that was never pushed.
            if (compare && h.Depth() == VM_SLOT_SIZE) {
                EXPECT_EQ(h.TopInt(), 0) << what;
                h.Drop(VM_TYPE_BOOL);
            }
        } else {
            // EXPECT rather than ASSERT, so one bad row is reported with its label and the
            // remaining rows still run.
            EXPECT_FALSE(g_WatchError) << what << ": " << VM_LastErrorText();
            CheckTop(h, c.expect, what);
        }
    }
}

using VMOperatorTest = VMTest;

// Texts past the one bound on built texts are the operator's error, not an exhaustion of memory;
// the operands stay the caller's.
TEST_F(VMOperatorTest, TextsBeyondTheBoundAreErrors)
{
    // Two of these together pass the limit whether it is even or odd: a limit of 100 gives 51 and
    // 102 joined, a limit of 101 gives 51 and again 102.
    const std::string half(VALUE_TEXT_LIMIT / 2 + 1, 'a');
    // A named string, like half, so that the pointers c_str() puts in the table stay valid until
    // the rows have run.
    const std::string joined = half + "b";
    // The last row joins the same long text with one character and succeeds, which shows that the
    // length of the result is refused and not the long operand.
    const BinaryCase cases[] = {
        {VM_OP_ADD, S(half.c_str()), S(half.c_str()), Err("DoAdd :: Execution Error - the joined string would be too long")},
        {VM_OP_ADD, VS(half.c_str()), S(half.c_str()), Err("DoAdd :: Execution Error - the joined string would be too long")},
        {VM_OP_MUL, D(2), S(half.c_str()), Err("DoMul :: Execution Error - the repeated string would be too long")},
        {VM_OP_ADD, S(half.c_str()), S("b"), RS(joined.c_str())},
    };
    // std::size takes the count from the array, so a row can be added without changing a number
    // elsewhere.
    RunBinaryTable(cases, std::size(cases));
}

// Integer results wrap: INT32_MAX + 1 gives INT32_MIN, and 65536 * 65536 is 2^32, whose low 32
// bits are 0. INT32_MIN by -1 has no 32-bit quotient, so div gives the real 2147483648, rem gives
// INT32_MIN again and mod gives 0.
TEST_F(VMOperatorTest, Arithmetic)
{
    // For reals, rem truncates both operands first: 7.9 and 2.5 become 7 / 2, so 3, and a divisor
    // of 0.5 becomes 0 and is a divide by zero. mod keeps the fractions, so -7.5 by 2 leaves -1.5.
    // In div and mod a real divisor as small as 1e-11 already counts as zero.
    const BinaryCase cases[] = {
        // add: reals, 32-bit and 64-bit pairs, texts, variables by their kind
        {VM_OP_ADD, D(1.5), D(2), RD(3.5)},
        {VM_OP_ADD, I(2), D(0.5), RD(2.5)},
        {VM_OP_ADD, L(1), D(0.25), RD(1.25)},
        {VM_OP_ADD, I(INT32_MAX), I(1), RI(INT32_MIN)},
        {VM_OP_ADD, I(-1), L(5), RL(4)},
        {VM_OP_ADD, L(INT64_MAX), I(1), RL(INT64_MIN)},
        {VM_OP_ADD, S("ab"), S("cd"), RS("abcd")},
        {VM_OP_ADD, S(nullptr), S("cd"), RS("cd")},
        {VM_OP_ADD, VI(2), D(0.5), RV(2.5)},
        {VM_OP_ADD, VI(2), I(3), RVI(5)},
        {VM_OP_ADD, VL(2), V(3), RV(5)},
        {VM_OP_ADD, VL(2), I(3), RVL(5)},
        {VM_OP_ADD, VS("x"), S("y"), RVS("xy")},
        {VM_OP_ADD, S("x"), D(1), Err("DoAdd :: Execution Error")},
        {VM_OP_ADD, B(true), I(1), Err("DoAdd :: Execution Error")},
        {VM_OP_ADD, F(1), F(1), Err("DoAdd :: Execution Error")},
        {VM_OP_ADD, None(VM_TYPE_E), D(1), Err("DoAdd :: Execution Error")},
        {VM_OP_ADD, VKind(VALUE_ARRAY), D(1), Err("illegal array use")},
        {VM_OP_ADD, D(1), VKind(VALUE_UNDEFINED), Err("undefined value")},
        {VM_OP_ADD, VKind(VALUE_PTR), D(1), Err("illegal pointer use")},
        {VM_OP_ADD, VKind(77), D(1), Err("Malformed variable")},
        // sub
        {VM_OP_SUB, D(5), I(7), RD(-2)},
        {VM_OP_SUB, I(INT32_MIN), I(1), RI(INT32_MAX)},
        {VM_OP_SUB, L(10), I(3), RL(7)},
        {VM_OP_SUB, S("a"), S("b"), Err("DoSub :: Execution Engine - Cannot operate on string type")},
        {VM_OP_SUB, VS("a"), D(1), Err("DoSub :: Execution Engine - Cannot operate on string type")},
        {VM_OP_SUB, B(true), B(false), Err("DoSub:: Execution Error")},
        // mul: numbers, and a number times a text repeats it
        {VM_OP_MUL, D(1.5), D(4), RD(6)},
        {VM_OP_MUL, I(65536), I(65536), RI(0)},
        {VM_OP_MUL, I(-3), L(1LL << 40), RL(-3 * (1LL << 40))},
        {VM_OP_MUL, D(3), S("ab"), RS("ababab")},
        {VM_OP_MUL, D(2.9), S("xy"), RS("xyxy")},
        {VM_OP_MUL, I(0), S("xy"), RS("")},
        {VM_OP_MUL, I(-2), S("xy"), RS("")},
        {VM_OP_MUL, D(1e300), S(""), RS("")},
        {VM_OP_MUL, V(2), VS("ab"), RVS("abab")},
        {VM_OP_MUL, D(1e12), S("ab"), Err("DoMul :: Execution Error - the repeated string would be too long")},
        {VM_OP_MUL, L(2), S("ab"), Err("DoMul :: Execution Error")},
        {VM_OP_MUL, S("ab"), D(2), Err("DoMul :: Execution Error")},
        {VM_OP_MUL, VKind(77), D(1), Err("Variable is malformed")},
        {VM_OP_MUL, VKind(VALUE_ARRAY), D(1), Err("illegal array use")},
        // div: always a real quotient
        {VM_OP_DIV, I(7), I(2), RD(3.5)},
        {VM_OP_DIV, D(1), D(4), RD(0.25)},
        {VM_OP_DIV, L(9), I(-2), RD(-4.5)},
        {VM_OP_DIV, VI(7), VI(2), RV(3.5)},
        {VM_OP_DIV, I(INT32_MIN), I(-1), RD(2147483648.0)},
        {VM_OP_DIV, D(1), D(1e-11), Err("DoDiv :: Divide by zero")},
        {VM_OP_DIV, I(1), I(0), Err("DoDiv :: Divide by zero")},
        {VM_OP_DIV, L(1), L(0), Err("DoDiv :: Divide by zero")},
        {VM_OP_DIV, S("4"), D(2), Err("DoDiv :: Execution Engine - Cannot operate on string type")},
        {VM_OP_DIV, B(true), D(2), Err("DoDiv :: Execution Error")},
        // rem: the quotient of the truncated operands
        {VM_OP_REM, I(-7), I(2), RI(-3)},
        {VM_OP_REM, D(7.9), D(2.5), RD(3)},
        {VM_OP_REM, I(INT32_MIN), I(-1), RI(INT32_MIN)},
        {VM_OP_REM, L(INT64_MIN), L(-1), RL(INT64_MIN)},
        {VM_OP_REM, L(100), I(7), RL(14)},
        {VM_OP_REM, D(7), D(0.5), Err("DoRem :: Divide by zero")},
        {VM_OP_REM, I(7), I(0), Err("DoRem :: Divide by zero")},
        {VM_OP_REM, VS("7"), D(2), Err("DoRem :: Execution Engine - Cannot operate on string type")},
        // mod: the remainder takes the dividend's sign
        {VM_OP_MOD, I(-7), I(2), RI(-1)},
        {VM_OP_MOD, D(-7.5), D(2), RD(-1.5)},
        {VM_OP_MOD, I(INT32_MIN), I(-1), RI(0)},
        {VM_OP_MOD, L(INT64_MIN), L(-1), RL(0)},
        {VM_OP_MOD, L(-9), I(4), RL(-1)},
        {VM_OP_MOD, D(5), D(1e-11), Err("DoMod :: Divide by zero")},
        {VM_OP_MOD, I(5), I(0), Err("DoMod :: Divide by zero")},
        {VM_OP_MOD, D(5), S("2"), Err("DoMod :: Execution Engine - Cannot operate on string type")},
        {VM_OP_MOD, F(5), F(2), Err("DoMod :: Execution Error")},
    };
    RunBinaryTable(cases, std::size(cases));
}

// Reals are truncated to integers, not rounded: 6.9 & 3 is 6 & 3 = 2, where 7 & 3 would give 3.
// They work in 64 bits, as 1 shifted left by 40 shows.
TEST_F(VMOperatorTest, Bitwise)
{
    // A masked count of 33 on a 32-bit value is 33 & 31 = 1, so 1 becomes 2; on a 64-bit value 65
    // & 63 is 1 as well. With a long on the left and an int count, the shift has the 64-bit width.
    const BinaryCase cases[] = {
        {VM_OP_AND, D(6.9), D(3), RD(2)},
        {VM_OP_OR, I(6), I(3), RI(7)},
        {VM_OP_XOR, I(6), L(3), RL(5)},
        {VM_OP_AND, D(-1), L(0xFF), RD(255)},
        {VM_OP_AND, B(true), B(true), RB(true)},
        {VM_OP_AND, B(true), B(false), RB(false)},
        {VM_OP_OR, B(false), B(true), RB(true)},
        {VM_OP_XOR, B(true), B(true), RB(false)},
        {VM_OP_XOR, B(true), B(false), RB(true)},
        {VM_OP_OR, VI(4), I(1), RVI(5)},
        {VM_OP_OR, V(4), I(1), RV(5)},
        // shifts: counts masked to the operand width, right shifts keep the sign
        {VM_OP_SHL, I(1), I(4), RI(16)},
        {VM_OP_SHL, I(1), I(33), RI(2)},
        {VM_OP_SHL, I(1), I(31), RI(INT32_MIN)},
        {VM_OP_SHL, L(1), I(40), RL(1LL << 40)},
        {VM_OP_SHL, L(1), I(65), RL(2)},
        {VM_OP_SHL, D(1), D(40), RD(1099511627776.0)},
        {VM_OP_SHR, I(-8), I(1), RI(-4)},
        {VM_OP_SHR, D(-8), D(1), RD(-4)},
        {VM_OP_SHR, L(-1), I(63), RL(-1)},
        {VM_OP_SHL, B(true), B(true), Err("DoShl :: Execution Error")},
        {VM_OP_SHR, S("8"), I(1), Err("DoShr :: Execution Engine - Cannot operate on string type")},
        {VM_OP_AND, S("8"), I(1), Err("DoAnd :: Execution Engine - Cannot operate on string type")},
        {VM_OP_OR, I(1), VS("8"), Err("DoOr :: Execution Engine - Cannot operate on string type")},
        {VM_OP_XOR, F(1), F(1), Err("DoXor :: Execution Error")},
        {VM_OP_AND, B(true), I(1), Err("DoAnd :: Execution Error")},
        {VM_OP_OR, VKind(VALUE_ARRAY), I(1), Err("illegal array use")},
    };
    RunBinaryTable(cases, std::size(cases));
}

// 1.0 and 1.000001 differ by 1e-6, inside the epsilon, so they are equal and neither is less;
// 1.0001 differs by 1e-4 and is unequal. Against a boolean, 1.3 - 1 truncates to 0, and so does 0
// - 0.9, which is why false is not less than 0.9.
TEST_F(VMOperatorTest, Comparisons)
{
    // Some rows rule out shortcuts. INT32_MIN - 1 would wrap to a positive number, 2^53 + 1 would
    // round to 2^53 as a double, and the byte 0xC3 would sort below 'z' if read as a signed char.
    const BinaryCase cases[] = {
        // reals through the epsilon (1e-5 at start)
        {VM_OP_SEQ, D(1.0), D(1.000001), RB(true)},
        {VM_OP_SEQ, D(1.0), D(1.0001), RB(false)},
        {VM_OP_SNE, D(1.0), D(1.000001), RB(false)},
        {VM_OP_SLT, D(1.0), D(1.000001), RB(false)},
        {VM_OP_SLT, D(1.0), D(1.1), RB(true)},
        {VM_OP_SLE, D(1.000001), D(1.0), RB(true)},
        {VM_OP_SGE, D(1.0), D(1.000001), RB(true)},
        {VM_OP_SGT, D(1.1), I(1), RB(true)},
        {VM_OP_SEQ, D(2), L(2), RB(true)},
        {VM_OP_SEQ, V(3), VI(3), RB(true)},
        // a real with a boolean: the difference truncated first, so 1.3 equals true
        {VM_OP_SEQ, D(1.3), B(true), RB(true)},
        {VM_OP_SGT, D(2.5), B(true), RB(true)},
        {VM_OP_SLT, B(false), D(0.9), RB(false)},
        // integers and booleans by value (no wrap-around of the difference)
        {VM_OP_SLT, I(INT32_MIN), I(1), RB(true)},
        {VM_OP_SGT, I(INT32_MAX), I(-1), RB(true)},
        {VM_OP_SEQ, I(1), B(true), RB(true)},
        {VM_OP_SNE, B(true), B(false), RB(true)},
        {VM_OP_SLT, I(2), L(3), RB(true)},
        {VM_OP_SGE, L(3), I(3), RB(true)},
        {VM_OP_SEQ, L(5), L(5), RB(true)},
        {VM_OP_SLT, L(INT64_MIN), L(INT64_MAX), RB(true)},
        {VM_OP_SEQ, L((1LL << 53) + 1), L(1LL << 53), RB(false)},
        // texts byte by byte, unsigned; a null text is the empty one
        {VM_OP_SLT, S("abc"), S("abd"), RB(true)},
        {VM_OP_SEQ, S(nullptr), S(""), RB(true)},
        {VM_OP_SEQ, S(nullptr), S("a"), RB(false)},
        {VM_OP_SGT, S("\xC3\xA9"), S("z"), RB(true)},
        {VM_OP_SEQ, VS("a"), S("a"), RB(true)},
        // everything else, the error naming both kinds, left first
        {VM_OP_SEQ, S("1"), D(1), Err("DoSet :: Invalid comparison type: cannot compare a string with a real")},
        {VM_OP_SLT, V(2), VS("1"), Err("DoSet :: Invalid comparison type: cannot compare a real with a string")},
        {VM_OP_SNE, I(1), S("1"), Err("DoSet :: Invalid comparison type: cannot compare an integer with a string")},
        {VM_OP_SEQ, B(true), L(1), Err("DoSet :: Invalid comparison type: cannot compare a boolean with a 64-bit integer")},
        {VM_OP_SEQ, F(1), F(1),
         Err("DoSet :: Invalid comparison type: cannot compare a single-precision real with a single-precision real")},
        {VM_OP_SEQ, VKind(VALUE_ARRAY), D(1), Err("illegal array use")},
    };
    RunBinaryTable(cases, std::size(cases));
}

// Uses the pair 1.0 and 1.000001 again, which the starting epsilon treats as equal, and expects
// the opposite answer.
TEST_F(VMOperatorTest, EpsilonZeroMakesOnlyEqualRealsEqual)
{
    const double saved = Math_GetEpsilon();
    // ASSERT ends the test here if 0 is refused, since the rows would mean nothing under another
    // epsilon.
    ASSERT_TRUE(Math_SetEpsilon(0));
    const BinaryCase cases[] = {
        {VM_OP_SEQ, D(1.0), D(1.000001), RB(false)},
        {VM_OP_SEQ, D(1.0), D(1.0), RB(true)},
        {VM_OP_SLE, D(1.0), D(1.0), RB(true)},
        {VM_OP_SLT, D(1.0), D(1.0), RB(false)},
    };
    RunBinaryTable(cases, std::size(cases));
    // Reached even when rows fail, because the runner's own checks do not abort. Left at 0, the
    // epsilon would break later checks that count on near-equal reals being equal.
    Math_SetEpsilon(saved);
}

// The word asks for an int on top and a variable below it, but only the int was pushed. The top
// operand alone could be taken, so the unchanged depth shows that room for both is checked before
// either is removed.
TEST_F(VMOperatorTest, OperandsBeyondTheStackAreAnUnderflow)
{
    CVMHarness h;
    h.PushInt(1);
    h.Exec(VM_MakeWord(VM_OP_ADD, VM_TYPE_INT, VM_TYPE_VAR));
    EXPECT_TRUE(g_WatchError);
    EXPECT_NE(std::string(VM_LastErrorText()).find("Stack underflow"), std::string::npos);
    EXPECT_EQ(h.Depth(), VM_SLOT_SIZE);  // nothing was taken
    // The int is still on the stack after the refused add and is taken off here, leaving the
    // harness empty.
    h.Drop(VM_TYPE_INT);
}

}  // namespace
