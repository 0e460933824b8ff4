/*
 * Checks the one-operand instructions conv, neg and not by executing single instruction words on a
 * test stack and comparing what they leave. The tables pair a pushed item with the item or error
 * text expected, and one runner pushes, executes and compares for all three opcodes. Two tests
 * stand outside the tables: type codes that neg and not must ignore, and a conversion whose result
 * no longer fits in the stack block.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "VM/VMOperandCases.h"
#include "VM/VMTestSupport.h"
#include "VM/VM_Format.h"

namespace {

using namespace vm_cases;

// One table row. The item's own type becomes the first type of the instruction word, so a row
// cannot push one type and name another.
struct UnaryCase {
    Item source;
    uint8_t target;  // conv's target type; ignored by neg and not
    Expect expect;
};

// Runs conv (or the one-type word of `opcode`) on one pushed item and checks what it leaves.
void RunUnaryTable(uint8_t opcode, const UnaryCase* cases, size_t count)
{
    // The harness is created anew for each row, so an item left by one row cannot pass for the
    // result of the next. Row numbers in failure messages count from 0 within the table.
    for (size_t row = 0; row < count; ++row) {
        const UnaryCase& c = cases[row];
        CVMHarness h;
        PushItem(h, c.source);
        const uint8_t second = opcode == VM_OP_CONV ? c.target : 0;
        h.Exec(VM_MakeWord(opcode, c.source.type, second));
        const std::string what = "row " + std::to_string(row) + ": " + VM_OpcodeName(opcode) +
                                 VM_TypeName(c.source.type) + (opcode == VM_OP_CONV ? VM_TypeName(c.target) : "");
        if (c.expect.error != nullptr) {
            // conv drops its source after an error; neg and not leave the item as it was.
            const size_t left = opcode == VM_OP_CONV ? 0 : g_VMStackItemSize[c.source.type];
            CheckError(h, c.expect, what, left);
            // After a failed neg or not the operand is still on the stack and has to be dropped
            // here by its source type. After a failed conv the depth is already 0, and a second
            // drop would take an item that isn't there.
            if (h.Depth() != 0)
                h.Drop(c.source.type);
        } else {
            EXPECT_FALSE(g_WatchError) << what << ": " << VM_LastErrorText();
            CheckTop(h, c.expect, what);
        }
    }
}

using VMConvertTest = VMTest;

TEST_F(VMConvertTest, Conversions)
{
    // Reals are cut toward zero (-2.7 gives -2), and NaN or a value out of range gives the
    // smallest integer of the target type. A real is true only above 0.5. Long to int keeps the
    // low 32 bits, so 0x100000005 gives 5, while long to bool looks at all 64, so 0x100000000 is
    // true. Converting a type to itself is an error, except for v, where an int or long held
    // inside becomes a real. Of the texts, "true" counts as true but "True" and a null text do
    // not.
    const UnaryCase cases[] = {
        // from d
        {D(2.7), VM_TYPE_INT, RI(2)},
        {D(-2.7), VM_TYPE_INT, RI(-2)},
        {D(1e20), VM_TYPE_INT, RI(INT32_MIN)},
        {D(NAN), VM_TYPE_INT, RI(INT32_MIN)},
        {D(-2.7), VM_TYPE_LONG, RL(-2)},
        {D(1e30), VM_TYPE_LONG, RL(INT64_MIN)},
        {D(0.5), VM_TYPE_BOOL, RB(false)},
        {D(0.51), VM_TYPE_BOOL, RB(true)},
        {D(1.5), VM_TYPE_STRING, RS("1.5")},
        {D(1e20), VM_TYPE_STRING, RS("1e+20")},
        {D(-4), VM_TYPE_VAR, RV(-4)},
        {D(1.5), VM_TYPE_FLOAT, RF(1.5)},
        {D(1e300), VM_TYPE_FLOAT, RF(INFINITY)},
        {D(1), VM_TYPE_DOUBLE, Err("DoConv :: Execution Error")},
        // from f: widened exactly
        {F(0.1), VM_TYPE_DOUBLE, RD(static_cast<double>(0.1f))},
        {F(2.9), VM_TYPE_INT, RI(2)},
        {F(-2.9), VM_TYPE_LONG, RL(-2)},
        {F(0.75), VM_TYPE_BOOL, RB(true)},
        {F(0.25), VM_TYPE_STRING, RS("0.25")},
        {F(0.5), VM_TYPE_VAR, RV(0.5)},
        {F(1), VM_TYPE_FLOAT, Err("DoConv :: Execution Error")},
        // from i
        {I(-5), VM_TYPE_DOUBLE, RD(-5)},
        {I(-5), VM_TYPE_LONG, RL(-5)},
        {I(7), VM_TYPE_BOOL, RB(true)},
        {I(0), VM_TYPE_BOOL, RB(false)},
        {I(-5), VM_TYPE_STRING, RS("-5")},
        {I(-5), VM_TYPE_VAR, RV(-5)},
        {I(3), VM_TYPE_FLOAT, RF(3)},
        {I(3), VM_TYPE_INT, Err("DoConv :: Execution Error")},
        // from l
        {L(0x100000005LL), VM_TYPE_INT, RI(5)},
        {L(0x100000000LL), VM_TYPE_BOOL, RB(true)},
        {L(9000000000LL), VM_TYPE_STRING, RS("9000000000")},
        {L(9000000000LL), VM_TYPE_VAR, RV(9000000000.0)},
        {L(-3), VM_TYPE_DOUBLE, RD(-3)},
        {L(-3), VM_TYPE_FLOAT, RF(-3)},
        {L(3), VM_TYPE_LONG, Err("DoConv :: Execution Error")},
        // from b
        {B(true), VM_TYPE_DOUBLE, RD(1)},
        {B(true), VM_TYPE_INT, RI(1)},
        {B(false), VM_TYPE_LONG, RL(0)},
        {B(true), VM_TYPE_STRING, RS("true")},
        {B(false), VM_TYPE_STRING, RS("false")},
        {B(true), VM_TYPE_VAR, RV(1)},
        {B(true), VM_TYPE_FLOAT, RF(1)},
        {B(true), VM_TYPE_BOOL, Err("DoConv :: Execution Error")},
        // from s: the text is read and released
        {S("2.5abc"), VM_TYPE_DOUBLE, RD(2.5)},
        {S("12abc"), VM_TYPE_INT, RI(12)},
        {S("9000000000"), VM_TYPE_LONG, RL(9000000000LL)},
        {S("true"), VM_TYPE_BOOL, RB(true)},
        {S("True"), VM_TYPE_BOOL, RB(false)},
        {S(nullptr), VM_TYPE_BOOL, RB(false)},
        {S("word"), VM_TYPE_VAR, RVS("word")},
        {S("0.5"), VM_TYPE_FLOAT, RF(0.5)},
        {S("x"), VM_TYPE_STRING, Err("DoConv :: Execution Error")},
        // from v: by the kind it holds
        {V(2.5), VM_TYPE_DOUBLE, RD(2.5)},
        {V(2.5), VM_TYPE_FLOAT, RF(2.5)},
        {VS("abc"), VM_TYPE_STRING, RS("abc")},
        {VS("abc"), VM_TYPE_VAR, RVS("abc")},
        {VI(7), VM_TYPE_INT, RI(7)},
        {VL(7), VM_TYPE_LONG, RL(7)},
        {VI(7), VM_TYPE_VAR, RV(7)},
        {VL(-7), VM_TYPE_VAR, RV(-7)},
        {V(0.6), VM_TYPE_BOOL, RB(true)},
        {VS("1.25"), VM_TYPE_DOUBLE, RD(1.25)},
        {VKind(VALUE_ARRAY), VM_TYPE_DOUBLE, Err("illegal array use")},
        {VKind(VALUE_UNDEFINED), VM_TYPE_VAR, Err("undefined value")},
        {VKind(VALUE_PTR), VM_TYPE_INT, Err("illegal pointer use")},
        {VKind(77), VM_TYPE_INT, Err("Malformed variable")},
        // outside the table
        {None(VM_TYPE_E), VM_TYPE_DOUBLE, Err("DoConv :: Execution Error")},
        {D(1), VM_TYPE_E, Err("DoConv :: Execution Error")},
        {D(1), 9, Err("DoConv :: Execution Error")},
    };
    RunUnaryTable(VM_OP_CONV, cases, std::size(cases));
}

TEST_F(VMConvertTest, Negation)
{
    // The smallest int and long have no positive counterpart and come back unchanged. Negating
    // true leaves a bool item holding -1, so that row spells out its Expect instead of using RB. A
    // variable keeps its kind: an int inside stays an int, unlike in a conversion from v to v.
    const UnaryCase cases[] = {
        {D(2.5), 0, RD(-2.5)},
        {F(2.5), 0, RF(-2.5)},
        {I(7), 0, RI(-7)},
        {I(INT32_MIN), 0, RI(INT32_MIN)},
        {L(INT64_MIN), 0, RL(INT64_MIN)},
        {L(9), 0, RL(-9)},
        {B(true), 0, Expect{VM_TYPE_BOOL, 0, -1}},
        {V(3), 0, RV(-3)},
        {VI(3), 0, RVI(-3)},
        {VL(3), 0, RVL(-3)},
        {S("a"), 0, Err("DoNeg :: Execution Engine - Cannot operate on string type")},
        {VS("a"), 0, Err("DoNeg :: Execution Engine - Cannot operate on string type")},
        {VKind(VALUE_ARRAY), 0, Err("illegal array use")},
        {VKind(VALUE_UNDEFINED), 0, Err("undefined value")},
        {VKind(VALUE_PTR), 0, Err("illegal pointer use")},
        {VKind(77), 0, Err("Malformed variable")},
    };
    RunUnaryTable(VM_OP_NEG, cases, std::size(cases));
}

TEST_F(VMConvertTest, LogicalAndBitwiseNot)
{
    // Only b is negated logically; the numbers have their bits flipped. A real is first cut to an
    // integer and the result is stored as a real again: 5.7 becomes 5, then -6, where rounding
    // would have given -7. Undefined and pointer kinds both report "Malformed variable" here,
    // whereas neg has a separate message for each.
    const UnaryCase cases[] = {
        {B(false), 0, RB(true)},
        {B(true), 0, RB(false)},
        {I(5), 0, RI(-6)},
        {L(0), 0, RL(-1)},
        {D(5.7), 0, RD(-6)},
        {F(5.7), 0, RF(-6)},
        {V(5.7), 0, RV(-6)},
        {VI(0), 0, RVI(-1)},
        {VL(-1), 0, RVL(0)},
        {S("a"), 0, Err("DoNot :: Execution Engine - Cannot operate on string type")},
        {VS("a"), 0, Err("DoNot :: Execution Engine - Cannot operate on string type")},
        {VKind(VALUE_ARRAY), 0, Err("illegal array use")},
        {VKind(VALUE_UNDEFINED), 0, Err("Malformed variable")},
        {VKind(VALUE_PTR), 0, Err("Malformed variable")},
    };
    RunUnaryTable(VM_OP_NOT, cases, std::size(cases));
}

TEST_F(VMConvertTest, TypesWithoutDataAreLeftAlone)
{
    for (uint8_t opcode : {VM_OP_NEG, VM_OP_NOT}) {
        CVMHarness h;
        // 42 would show a wrongly applied operation, as neg would turn it into -42 and not into
        // -43.
        h.PushInt(42);
        h.Exec(VM_MakeWord(opcode, 8));
        h.Exec(VM_MakeWord(opcode, VM_TYPE_E));
        EXPECT_FALSE(g_WatchError);
        EXPECT_EQ(h.TopInt(), 42);
        h.Drop(VM_TYPE_INT);
        // A watch text (type 7) is no operand of either: the item stays as it was.
        h.PushText("w");
        h.Exec(VM_MakeWord(opcode, VM_TYPE_WATCH));
        EXPECT_FALSE(g_WatchError);
        EXPECT_STREQ(h.TopText(), "w");
        h.Drop(VM_TYPE_WATCH);
    }
}

// Covers the one step where conv needs more room than its source gives back, so the stack block
// has to be enlarged in the middle of an instruction.
TEST_F(VMConvertTest, ConversionToAVariableGrowsTheStackWhenFull)
{
    // A block whose every byte but one slot is used: the 16-byte result needs the block to grow.
    CVMHarness h;
    VMContext* ctx = h.Context();
    // The number of ints that fill the block exactly. The assertion below confirms it: the stack
    // grows downward, so a stack pointer equal to the base means no room is left.
    const uint32_t slots = (ctx->stackSize - 16) / VM_SLOT_SIZE;
    for (uint32_t i = 0; i < slots; ++i)
        h.PushInt(static_cast<int32_t>(i));
    ASSERT_EQ(h.Sp(), ctx->stackBase);
    h.Exec(VM_MakeWord(VM_OP_CONV, VM_TYPE_INT, VM_TYPE_VAR));
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    // The size is read through the pointer taken before the growth, so the context itself must
    // stay in place while its stack is enlarged.
    EXPECT_GT(ctx->stackSize, 4096u);
    // The ints were pushed as 0, 1, 2 and so on, so the converted top is slots - 1 and the item
    // under it must still be slots - 2. The second check shows that older items survived the
    // growth.
    EXPECT_EQ(h.TopVar().real, static_cast<double>(slots - 1));
    h.Drop(VM_TYPE_VAR);
    EXPECT_EQ(h.TopInt(), static_cast<int32_t>(slots - 2));
    while (h.Depth() != 0)
        h.Drop(VM_TYPE_INT);
}

}  // namespace
