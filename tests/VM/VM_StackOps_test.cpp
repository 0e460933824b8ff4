// push, dup, popz and the store forms of pop over every type nibble, one instruction at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VM/VMOperandCases.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"
#include "VM/VM_Format.h"
#include "Variable/Variable_Main.h"

namespace {

using namespace vm_cases;

using VMStackOpsTest = VMTest;

uint32_t Low(uint64_t bits)
{
    return static_cast<uint32_t>(bits);
}
uint32_t High(uint64_t bits)
{
    return static_cast<uint32_t>(bits >> 32);
}
uint64_t BitsOf(double v)
{
    uint64_t bits;
    memcpy(&bits, &v, 8);
    return bits;
}
uint32_t BitsOf(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, 4);
    return bits;
}

// The operand word of a variable of the globals, without index.
uint32_t GlobalOperand(int32_t id)
{
    return static_cast<uint32_t>(id) | VM_VAR_IMMEDIATE_INSTANCE | VM_VAR_NO_INDEX;
}

TEST_F(VMStackOpsTest, PushOfEveryConstantType)
{
    const struct {
        uint8_t type;
        int32_t immediate;
        uint32_t operand0;
        uint32_t operand1;
        Expect expect;
    } cases[] = {
        {VM_TYPE_DOUBLE, 0, Low(BitsOf(-2.25)), High(BitsOf(-2.25)), RD(-2.25)},
        {VM_TYPE_FLOAT, 0, BitsOf(1.5f), 0, RF(1.5)},
        {VM_TYPE_INT, 0, static_cast<uint32_t>(-70000), 0, RI(-70000)},
        {VM_TYPE_LONG, 0, Low(0x123456789ULL), High(0x123456789ULL), RL(0x123456789LL)},
        {VM_TYPE_BOOL, 0, 1, 0, RB(true)},
        {VM_TYPE_E, -2, 0, 0, RI(-2)},  // the immediate itself, sign-extended
    };
    for (const auto& c : cases) {
        CVMHarness h;
        h.Exec(VM_MakeWord(VM_OP_PUSH, c.type, 0, c.immediate), c.operand0, c.operand1);
        EXPECT_FALSE(g_WatchError) << VM_TypeName(c.type);
        CheckTop(h, c.expect, std::string("push") + VM_TypeName(c.type));
    }
    // Types 8 to 14 push nothing.
    for (uint8_t type = VM_TYPE_NONE; type < VM_TYPE_E; ++type) {
        CVMHarness h;
        h.Exec(VM_MakeWord(VM_OP_PUSH, type, 0, 5), 7, 7);
        EXPECT_EQ(h.Depth(), 0u) << int(type);
    }
}

// Two items of the type below the dup; what the stack holds afterwards, top first.
TEST_F(VMStackOpsTest, DupOfEveryType)
{
    const struct {
        Item below;
        Item top;
        std::vector<Expect> after;  // top first
    } cases[] = {
        // A block of two items for the plain types.
        {D(1.5), D(2.5), {RD(2.5), RD(1.5), RD(2.5), RD(1.5)}},
        {F(1.5), F(2.5), {RF(2.5), RF(1.5), RF(2.5), RF(1.5)}},
        {I(1), I(2), {RI(2), RI(1), RI(2), RI(1)}},
        {L(1LL << 40), L(2), {RL(2), RL(1LL << 40), RL(2), RL(1LL << 40)}},
        {B(false), B(true), {RB(true), RB(false), RB(true), RB(false)}},
        // Two copies of the top item for variables and texts.
        {V(1), VS("t"), {RVS("t"), RVS("t"), RVS("t"), RV(1)}},
        {S("a"), S("b"), {RS("b"), RS("b"), RS("b"), RS("a")}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("dup") + VM_TypeName(c.top.type);
        CVMHarness h;
        PushItem(h, c.below);
        PushItem(h, c.top);
        h.Exec(VM_MakeWord(VM_OP_DUP, c.top.type, 0, 1));
        EXPECT_FALSE(g_WatchError) << what << ": " << VM_LastErrorText();
        for (const Expect& e : c.after)
            CheckTop(h, e, what, true);
        EXPECT_EQ(h.Depth(), 0u) << what;
    }
    // The watch type and the types without data copy nothing.
    for (uint8_t type : {uint8_t{VM_TYPE_WATCH}, uint8_t{VM_TYPE_NONE}, uint8_t{VM_TYPE_E}}) {
        CVMHarness h;
        h.PushInt(3);
        h.Exec(VM_MakeWord(VM_OP_DUP, type, 0, 1));
        EXPECT_EQ(h.Depth(), VM_SLOT_SIZE) << int(type);
        h.Drop(VM_TYPE_INT);
    }
}

TEST_F(VMStackOpsTest, PopzOfEveryType)
{
    // Each drops exactly its own item (a marker below stays); texts are released (memory count).
    const Item items[] = {D(1), F(1), I(1), L(1), B(true), V(1), VS("v"), S("s")};
    for (const Item& item : items) {
        CVMHarness h;
        h.PushInt(77);
        PushItem(h, item);
        h.Exec(VM_MakeWord(VM_OP_POPZ, item.type));
        EXPECT_EQ(h.Depth(), VM_SLOT_SIZE) << VM_TypeName(item.type);
        EXPECT_EQ(h.TopInt(), 77) << VM_TypeName(item.type);
        h.Drop(VM_TYPE_INT);
    }
    for (uint8_t type : {uint8_t{VM_TYPE_WATCH}, uint8_t{VM_TYPE_NONE}, uint8_t{12}, uint8_t{VM_TYPE_E}}) {
        CVMHarness h;
        h.PushInt(77);
        h.Exec(VM_MakeWord(VM_OP_POPZ, type));
        EXPECT_EQ(h.Depth(), VM_SLOT_SIZE) << int(type);
        h.Drop(VM_TYPE_INT);
    }
}

// The store with the value on top of the target's items (first type i), for every value type.
TEST_F(VMStackOpsTest, PopWithTheValueOnTopStoresEveryType)
{
    const int32_t g = Var(0);
    const struct {
        Item value;
        double real;
        const char* text;
    } cases[] = {
        {D(1.5), 1.5, nullptr}, {I(-3), -3, nullptr}, {L(1LL << 33), 8589934592.0, nullptr},
        {B(true), 1, nullptr},  {V(9), 9, nullptr},   {S("txt"), 0, "txt"},
        {VS("var"), 0, "var"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("pop.i") + VM_TypeName(c.value.type);
        CVMHarness h;
        h.PushInt(VM_INSTANCE_GLOBAL);  // the instance code below the value
        PushItem(h, c.value);
        h.Exec(VM_MakeWord(VM_OP_POP, VM_TYPE_INT, c.value.type), static_cast<uint32_t>(g) | VM_VAR_NO_INDEX);
        EXPECT_FALSE(g_WatchError) << what << ": " << VM_LastErrorText();
        EXPECT_EQ(h.Depth(), 0u) << what;
        CValueHolder stored(ScriptValue::Real(0));
        Variable_GetGlobal(g, -1, stored.get());
        if (c.text != nullptr) {
            ASSERT_EQ(stored->Kind(), VALUE_STRING) << what;
            EXPECT_STREQ(stored->text, c.text) << what;
        } else {
            ASSERT_EQ(stored->Kind(), VALUE_REAL) << what;
            EXPECT_EQ(stored->real, c.real) << what;
        }
    }
}

TEST_F(VMStackOpsTest, PopOfAValueTypeThatCannotBeStored)
{
    // A float, a watch text and the types without data: nothing is stored, the item is released.
    const int32_t g = Var(0);
    const Item values[] = {F(2), S("watch"), None(VM_TYPE_NONE), None(13), None(VM_TYPE_E)};
    const uint8_t types[] = {VM_TYPE_FLOAT, VM_TYPE_WATCH, VM_TYPE_NONE, 13, VM_TYPE_E};
    for (size_t k = 0; k < std::size(types); ++k) {
        for (uint8_t form : {uint8_t{VM_TYPE_VAR}, uint8_t{VM_TYPE_INT}}) {
            const std::string what = std::string("pop") + VM_TypeName(form) + "." + std::to_string(types[k]);
            CVMHarness h;
            PushItem(h, values[k]);
            h.Exec(VM_MakeWord(VM_OP_POP, form, types[k]), GlobalOperand(g));
            CheckError(h, Err("Pop :: Execution Engine"), what);
            CValueHolder stored(ScriptValue::Real(-1));
            Variable_GetGlobal(g, -1, stored.get());
            EXPECT_EQ(stored->real, 0) << what;
        }
    }
}

TEST_F(VMStackOpsTest, PopOfAnyOtherFormIsMalformed)
{
    // Only v (target above the value), i (value on top) and e (a shuffle) are forms of pop.
    for (uint8_t form = 0; form < 15; ++form) {
        if (form == VM_TYPE_VAR || form == VM_TYPE_INT)
            continue;
        CVMHarness h;
        h.PushInt(5);
        h.Exec(VM_MakeWord(VM_OP_POP, form, VM_TYPE_INT), GlobalOperand(Var(0)));
        CheckError(h, Err("Pop :: Execution Error - Instruction malformed"), "form " + std::to_string(form),
                   VM_SLOT_SIZE);
        h.Drop(VM_TYPE_INT);
    }
}

TEST_F(VMStackOpsTest, ExitOfAnyTypeEndsTheCode)
{
    for (int type = 0; type < 16; ++type) {
        CVMAssembler code;
        code.Add("push.e 1\nconv.i.v\nexit.%d\npush.e 2\nconv.i.v\nadd.v.v", type);
        CValueHolder result(ScriptValue::Real(-1));
        EXPECT_TRUE(Run(code, result.get())) << type;
        EXPECT_EQ(result->real, 1) << type;  // nothing after the exit ran
    }
}

TEST_F(VMStackOpsTest, BreakWordsOtherThanTheCheckAndTheStopDoNothing)
{
    CVMAssembler code;
    code.Add("push.e 4\nword 0xFF000005\nword 0xFFFF7FFF\nconv.i.v");
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get())) << VM_LastErrorText();
    EXPECT_EQ(result->real, 4);
}

}  // namespace
