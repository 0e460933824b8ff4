// The dispatch loop's fast paths against the handlers: for every operator and written-type pair
// on values at the edges of the fast cases, an instruction the fast path takes must leave exactly
// what its handler leaves, and one it declines must leave the stack untouched for the handler.
// Then whole runs through the loop where a store moves a text, meets an array or a missing
// variable.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "VM/VMOperandCases.h"
#include "VM/VMTestSupport.h"
#include "VM/VM_Debug.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Format.h"

namespace {

using namespace vm_cases;

// The number as a 32-bit integer: truncated, 0 when it has none.
int32_t Whole(double number)
{
    return std::isfinite(number) && std::fabs(number) < 2147483648.0 ? static_cast<int32_t>(number) : 0;
}

// The operands of a value in every written type, with variables of the other kinds.
std::vector<Item> Operands(double number)
{
    return {D(number),         F(number), I(Whole(number)), L(Whole(number)),   B(number != 0),        V(number),
            VI(Whole(number)), VS("3"),   S("5"),           VKind(VALUE_ARRAY), VKind(VALUE_UNDEFINED)};
}

struct ValuePair {
    double left;
    double right;
};

// Wrapping integers, a divisor below the division epsilon, reals equal within the comparison
// epsilon, and NaN.
const ValuePair kValues[] = {
    {6, 4}, {INT_MAX, 1}, {INT_MIN, -1}, {1, 0}, {1, 1e-11}, {0.30000000000000004, 0.3}, {NAN, 1}, {-2.5, 2.5},
};

const uint8_t kFastOperators[] = {VM_OP_ADD, VM_OP_SUB, VM_OP_MUL, VM_OP_DIV, VM_OP_SLT,
                                  VM_OP_SLE, VM_OP_SEQ, VM_OP_SNE, VM_OP_SGE, VM_OP_SGT};

class VMFastPathTest : public VMTest {};

// The stack's bytes from sp to the top slot's end.
std::vector<uint8_t> StackBytes(CVMHarness& h)
{
    return std::vector<uint8_t>(h.Sp(), h.Sp() + h.Depth());
}

// Runs the word on the items through the fast path and through its handler, each on a stack of
// its own; answers whether the fast path took it.
bool SameAsHandler(uint32_t word, std::initializer_list<Item> items)
{
    CVMHarness handler;
    CVMHarness fast;
    for (CVMHarness* h : {&handler, &fast}) {
        for (const Item& item : items)
            PushItem(*h, item);
    }
    const std::vector<uint8_t> before = StackBytes(fast);
    fast.Context()->pc = 4;
    uint8_t* answer = VM_FastStep(word, fast.Sp(), nullptr, fast.Context());
    if (answer == nullptr) {
        // Declined: nothing changed (the handler's own cases are the matrix tests').
        EXPECT_EQ(StackBytes(fast), before);
        EXPECT_FALSE(g_WatchError);
        for (CVMHarness* h : {&handler, &fast}) {
            for (auto item = std::rbegin(items); item != std::rend(items); ++item)
                h->Drop(item->type);
        }
        return false;
    }
    handler.Exec(word);
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    const size_t depth = static_cast<size_t>(fast.Context()->frame - answer);
    EXPECT_EQ(depth, handler.Depth());
    if (depth == handler.Depth()) {
        EXPECT_EQ(std::memcmp(answer, handler.Sp(), depth), 0);
    }
    // Numbers only: nothing owned is left on either stack.
    return true;
}

std::string Named(uint32_t word, const ValuePair& values, const Item& left, const Item& right)
{
    return std::string(VM_OpcodeName(VM_WordOpcode(word))) + VM_TypeName(VM_WordFirstType(word)) +
           VM_TypeName(VM_WordSecondType(word)) + " kinds " + std::to_string(left.kind) + "," +
           std::to_string(right.kind) + " values " + std::to_string(values.left) + "," + std::to_string(values.right);
}

TEST_F(VMFastPathTest, OperatorsLeaveWhatTheirHandlersLeave)
{
    int taken = 0;
    for (const ValuePair& values : kValues) {
        const std::vector<Item> lefts = Operands(values.left);
        const std::vector<Item> rights = Operands(values.right);
        for (uint8_t op : kFastOperators) {
            for (const Item& left : lefts) {
                for (const Item& right : rights) {
                    const uint32_t word = VM_MakeWord(op, right.type, left.type);
                    SCOPED_TRACE(Named(word, values, left, right));
                    taken += SameAsHandler(word, {left, right}) ? 1 : 0;
                }
            }
        }
    }
    // The common pairs (d, i, v holding reals) are taken.
    EXPECT_GT(taken, 500);
}

TEST_F(VMFastPathTest, ConversionsLeaveWhatTheirHandlersLeave)
{
    const uint8_t kTargets[] = {VM_TYPE_DOUBLE, VM_TYPE_FLOAT, VM_TYPE_INT,    VM_TYPE_LONG,
                                VM_TYPE_BOOL,   VM_TYPE_VAR,   VM_TYPE_STRING, VM_TYPE_E};
    int taken = 0;
    for (const ValuePair& values : kValues) {
        for (const Item& from : Operands(values.left)) {
            for (uint8_t target : kTargets) {
                const uint32_t word = VM_MakeWord(VM_OP_CONV, from.type, target);
                SCOPED_TRACE(Named(word, values, from, from));
                taken += SameAsHandler(word, {from}) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(taken, 50);
}

// The array check word passes an index in range inline and leaves any other to its handler,
// which reports it.
TEST_F(VMFastPathTest, TheIndexCheckPassesOnlyIndicesInRange)
{
    const uint32_t check = VM_MakeWord(VM_OP_BREAK, VM_TYPE_E, 0, VM_BREAK_ARRAY_CHECK);
    const struct {
        int32_t index;
        bool taken;
    } cases[] = {{0, true}, {31999, true}, {-1, false}, {32000, false}, {INT_MIN, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SameAsHandler(check, {I(c.index)}), c.taken) << c.index;
    EXPECT_FALSE(SameAsHandler(VM_MakeWord(VM_OP_BREAK, VM_TYPE_E, 0, 1), {I(0)}));
}

// popz.v drops a variable item of any kind inline, releasing a text or an array reference as its
// handler does; any other written type is the handler's.
TEST_F(VMFastPathTest, DroppingAVariableLeavesWhatItsHandlerLeaves)
{
    const uint32_t popz = VM_MakeWord(VM_OP_POPZ, VM_TYPE_VAR, 0);
    for (const Item& item : {V(1.5), VS("3"), VKind(VALUE_ARRAY), VKind(VALUE_UNDEFINED)})
        EXPECT_TRUE(SameAsHandler(popz, {item})) << item.kind;
    EXPECT_FALSE(SameAsHandler(VM_MakeWord(VM_OP_POPZ, VM_TYPE_INT, 0), {I(4)}));
}

// A run that stores into locals; the answers are copied out to globals.
class VMFastStoreTest : public VMTest {
protected:
    // The global of test variable k holds the real, or (text given) the text.
    static void ExpectGlobal(int k, double real, const char* text = nullptr)
    {
        SCOPED_TRACE("global " + std::to_string(k));
        ScriptValue value = ScriptValue::Real(0);
        Variable_GetGlobal(Var(k), -1, &value);
        if (text != nullptr) {
            EXPECT_EQ(value.Kind(), VALUE_STRING);
            EXPECT_STREQ(value.Kind() == VALUE_STRING ? value.text : "", text);
        } else {
            EXPECT_EQ(value.Kind(), VALUE_REAL);
            EXPECT_EQ(value.Kind() == VALUE_REAL ? value.real : -1, real);
        }
        ScriptValue::Free(&value);
    }
};

TEST_F(VMFastStoreTest, StoresMoveTextsAndLeaveArraysToTheHandler)
{
    CVMAssembler code;
    // A text stored over a text, then copied out: the local's text is its own.
    code.Add("push.e 12\nconv.i.s\npop.v.s local %d", Var(0));
    code.Add("push.v local %d\npush.e 3\nconv.i.s\nadd.s.v\npop.v.v local %d", Var(0), Var(0));
    code.Add("push.v local %d\npop.v.v global %d", Var(0), Var(1));
    // A real stored over a text, and a text over a real.
    code.Add("push.d 2.5\npop.v.d local %d\npush.v local %d\npop.v.v global %d", Var(0), Var(0), Var(2));
    code.Add("push.e 1\npop.v.i local %d\npush.e 7\nconv.i.s\npop.v.s local %d", Var(3), Var(3));
    code.Add("push.v local %d\npop.v.v global %d", Var(3), Var(3));
    // A whole value stored over an array: the array's reference is given up.
    code.Add("push.e 0\npush.e 9\npop.v.i local %d indexed", Var(4));
    code.Add("push.e 4\npop.v.i local %d\npush.v local %d\npop.v.v global %d", Var(4), Var(4), Var(4));
    // A variable never set reads as real 0.
    code.Add("push.v local %d\npop.v.v global %d", Var(5), Var(5));
    ASSERT_TRUE(Run(code)) << ErrorText();

    ExpectGlobal(1, 0, "123");
    ExpectGlobal(2, 2.5);
    ExpectGlobal(3, 0, "7");
    ExpectGlobal(4, 4);
    ExpectGlobal(5, 0);
}

// s = s + t run as one append: the text grows in place step after step, t stays as it was, and
// s = s + s (which may not read its own growing text) takes the instructions one by one.
TEST_F(VMFastStoreTest, AppendingToATextVariableGivesTheJoinedText)
{
    CVMAssembler code;
    code.Add("push.e 1\nconv.i.s\npop.v.s local %d\npush.e 23\nconv.i.s\npop.v.s local %d", Var(0), Var(1));
    code.Add("push.i 100\npop.v.i local %d", Var(2));
    code.Add("loop:\npush.v local %d\npush.e 0\nsgt.i.v\nbf done", Var(2));
    code.Add("push.v local %d\npush.v local %d\nadd.v.v\npop.v.v local %d", Var(0), Var(1), Var(0));
    code.Add("push.v local %d\npush.e 1\nsub.i.v\npop.v.v local %d\nb loop", Var(2), Var(2));
    code.Add("done:\npush.v local %d\npush.v local %d\nadd.v.v\npop.v.v local %d", Var(0), Var(0), Var(0));
    code.Add("push.v local %d\npop.v.v global %d\npush.v local %d\npop.v.v global %d", Var(0), Var(0), Var(1), Var(1));
    ASSERT_TRUE(Run(code)) << ErrorText();
    std::string once = "1";
    for (int i = 0; i < 100; ++i)
        once += "23";
    ExpectGlobal(0, 0, (once + once).c_str());
    ExpectGlobal(1, 0, "23");
}

TEST_F(VMFastStoreTest, ADivisorBelowTheEpsilonIsStillReported)
{
    CVMAssembler code;
    code.Add("push.d 1e-11\npop.v.d local %d\npush.e 1\npush.v local %d\ndiv.v.i\npop.v.v global %d", Var(0), Var(0),
             Var(1));
    Run(code);
    EXPECT_NE(ErrorText().find("DoDiv :: Divide by zero"), std::string::npos) << ErrorText();
}

// Runs of instructions done back to back (x = x + k, if (x < k) and the like): where one of them
// declines, the run goes on from that instruction through its handler, with what came before it
// done once. Cases: the store meets an array or a missing variable, the read meets a variable
// never set, a divisor below the epsilon.
TEST_F(VMFastStoreTest, ARunWhoseInstructionDeclinesCarriesOnFromThatInstruction)
{
    CVMAssembler code;
    code.Add("push.e 5\npop.v.i local %d", Var(0));
    code.Add("push.e 0\npush.e 9\npop.v.i local %d indexed", Var(1));
    // y (an array) = x + 1; z (missing) = x + 2; w = u (never set) + 3
    code.Add("push.v local %d\npush.e 1\nadd.i.v\npop.v.v local %d", Var(0), Var(1));
    code.Add("push.v local %d\npush.e 2\nadd.i.v\npop.v.v local %d", Var(0), Var(2));
    code.Add("push.v local %d\npush.e 3\nadd.i.v\npop.v.v local %d", Var(3), Var(4));
    code.Add("push.v local %d\npop.v.v global %d", Var(1), Var(1));
    code.Add("push.v local %d\npop.v.v global %d", Var(2), Var(2));
    code.Add("push.v local %d\npop.v.v global %d", Var(4), Var(4));
    ASSERT_TRUE(Run(code)) << ErrorText();
    ExpectGlobal(1, 6);
    ExpectGlobal(2, 7);
    ExpectGlobal(4, 3);

    CVMAssembler divide;
    divide.Add("push.e 1\npop.v.i local %d\npush.v local %d\npush.d 1e-11\ndiv.d.v\npop.v.v global %d", Var(0),
               Var(0), Var(1));
    Run(divide);
    EXPECT_NE(ErrorText().find("DoDiv :: Divide by zero"), std::string::npos) << ErrorText();
}

// A branch may land inside a run: the code goes on from there. Here `x = top + 1` is entered
// with x's value pushed before the loop and x + 10 pushed by the loop's end.
TEST_F(VMFastStoreTest, ABranchIntoARunStartsAtItsTarget)
{
    CVMAssembler code;
    code.Add("push.e 0\npop.v.i local %d\npush.v local %d", Var(0), Var(0));
    code.Add("mid:\npush.e 1\nadd.i.v\npop.v.v local %d", Var(0));
    code.Add("push.v local %d\npush.i 30\nslt.i.v\nbf done", Var(0));
    code.Add("push.v local %d\npush.e 10\nadd.i.v\nb mid", Var(0));
    code.Add("done:\npush.v local %d\npop.v.v global %d", Var(0), Var(0));
    ASSERT_TRUE(Run(code)) << ErrorText();
    // 1, 12, 23, 34
    ExpectGlobal(0, 34);
}

// A breakpoint set inside a run after the code has run once stops there on the next run, and
// the run still gives its result.
TEST_F(VMFastStoreTest, ABreakpointInsideARunStopsThere)
{
    CVMAssembler code;
    code.Add("push.e 4\npop.v.i local %d", Var(0));
    code.Add("push.v local %d\npush.e 1\nadd.i.v\npop.v.v global %d", Var(0), Var(0));
    ASSERT_TRUE(code.Ok()) << code.Error();
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    ASSERT_TRUE(VM_Execute("test", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr)) << ErrorText();
    ExpectGlobal(0, 5);

    // The add: after push.e 4, pop.v.i (8 bytes), push.v (8) and push.e.
    const uint32_t addAt = 4 + 8 + 8 + 4;
    const bool ran = VM_RunStoppingAt(buffer->data + addAt, [&] {
        return VM_Execute("test", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr);
    });
    EXPECT_TRUE(ran) << ErrorText();
    EXPECT_EQ(VMStopCounter::stops, 1);
    EXPECT_EQ(VMStopCounter::pc, addAt);
    ExpectGlobal(0, 5);
}

}  // namespace
