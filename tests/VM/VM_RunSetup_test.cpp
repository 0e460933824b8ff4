#include "VM/VM_RunSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VM/Code_VMBuffer.h"
#include "VM/VMTestSupport.h"
#include "VM/VM_Debug.h"
#include "Value/ValueTestSupport.h"

namespace {

using VMRunSetupTest = VMTest;

// Code that adds 1 to the global `g`, then runs `tail`, assembled.
std::unique_ptr<VMBuffer> Counting(int32_t g, const std::string& tail)
{
    CVMAssembler code;
    code.Add("push.v global %d\npush.e 1\nadd.i.v\npop.v.v global %d%s", g, g, tail.c_str());
    EXPECT_TRUE(code.Ok()) << code.Error();
    return std::unique_ptr<VMBuffer>(code.MakeBuffer());
}

// One setup run again and again: each run starts from the code's start with a clean stack and
// delivers its own result, as a run of VM_Execute would.
TEST_F(VMRunSetupTest, EveryRunOfASetupRunsTheWholeCode)
{
    const int32_t g = Var(0);
    const std::unique_ptr<VMBuffer> buffer = Counting(g, "\npush.v global " + std::to_string(g));
    CVMRunSetup setup("counter", buffer.get(), nullptr, nullptr);
    for (int run = 1; run <= 3; ++run) {
        CValueHolder result(ScriptValue::Real(-1));
        EXPECT_TRUE(VM_ExecuteSetup(&setup, nullptr, nullptr, result.get())) << ErrorText();
        EXPECT_EQ(result->real, run);
        EXPECT_EQ(VM_CurrentContext(), nullptr);
    }
    EXPECT_EQ(GlobalReal(g), 3);
}

// A run that ends in an error leaves the context where it stopped; the next run of the same setup
// starts whole again and may succeed.
TEST_F(VMRunSetupTest, ARunAfterAFailedRunStartsAfresh)
{
    const int32_t divisor = Var(1);
    const int32_t after = Var(2);
    CVMAssembler code;
    code.Add("push.e 7\npush.v global %d\nconv.v.i\nrem.i.i\npopz.i\npush.e 5\npop.v.i global %d\npush.e 9\nconv.i.v",
             divisor, after);
    ASSERT_TRUE(code.Ok()) << code.Error();
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    CVMRunSetup setup("divider", buffer.get(), nullptr, nullptr);

    CValueHolder failed(ScriptValue::Real(-1));
    EXPECT_FALSE(VM_ExecuteSetup(&setup, nullptr, nullptr, failed.get()));
    EXPECT_EQ(ErrorText(), "DoRem :: Divide by zero");
    EXPECT_EQ(failed->real, -1);
    EXPECT_EQ(GlobalReal(after), 0);
    g_WatchError = false;

    const ScriptValue one = ScriptValue::Real(1);
    Variable_SetGlobal(divisor, -1, &one);
    CValueHolder result(ScriptValue::Real(-1));
    EXPECT_TRUE(VM_ExecuteSetup(&setup, nullptr, nullptr, result.get())) << ErrorText();
    EXPECT_EQ(result->real, 9);
    EXPECT_EQ(GlobalReal(after), 5);
}

// Code without a whole word runs as nothing, and a setup's name is "" without one.
TEST_F(VMRunSetupTest, ASetupOfNoCodeRunsNothing)
{
    VMBuffer empty(nullptr, 0, false);
    CVMRunSetup setup(nullptr, &empty, nullptr, nullptr);
    EXPECT_FALSE(setup.Runnable());
    EXPECT_STREQ(setup.Name(), "");
    ScriptValue result = ScriptValue::Real(7);
    EXPECT_TRUE(VM_ExecuteSetup(&setup, nullptr, nullptr, &result));
    EXPECT_EQ(result.real, 7);
}

// The table of kinds a setup keeps is taken again once a breakpoint patches the code: a
// breakpoint set between two runs stops the second.
TEST_F(VMRunSetupTest, ABreakpointSetBetweenRunsStopsTheNextRun)
{
    const int32_t g = Var(3);
    const std::unique_ptr<VMBuffer> buffer = Counting(g, "");
    CVMRunSetup setup("stepped", buffer.get(), nullptr, nullptr);
    ASSERT_TRUE(VM_ExecuteSetup(&setup, nullptr, nullptr, nullptr)) << ErrorText();

    // The add: after push.v (8 bytes) and push.e.
    const uint32_t addAt = 8 + 4;
    const bool ran =
        VM_RunStoppingAt(buffer->data + addAt, [&] { return VM_ExecuteSetup(&setup, nullptr, nullptr, nullptr); });
    EXPECT_TRUE(ran) << ErrorText();
    EXPECT_EQ(VMStopCounter::stops, 1);
    EXPECT_EQ(VMStopCounter::pc, addAt);
    EXPECT_EQ(GlobalReal(g), 2);
}

// A run of a setup started from inside a run of the same setup (a stop handler here, a builtin in
// a game) runs with a context of its own and gives the outer run its machine back.
CVMRunSetup* s_nestedSetup = nullptr;
VMContext* s_outerRun = nullptr;
VMContext* s_afterNested = nullptr;
int32_t s_nestedRuns = 0;

void RunSameSetup(VMContext* ctx)
{
    if (s_nestedRuns++ > 0)
        return;
    s_outerRun = ctx;
    VM_ExecuteSetup(s_nestedSetup, nullptr, nullptr, nullptr);
    s_afterNested = VM_CurrentContext();
}

TEST_F(VMRunSetupTest, ARunNestedInARunOfTheSameSetupTakesItsOwnContext)
{
    const int32_t g = Var(4);
    const std::unique_ptr<VMBuffer> buffer = Counting(g, "\nbreak 0\npush.v global " + std::to_string(g));
    CVMRunSetup setup("again", buffer.get(), nullptr, nullptr);
    s_nestedSetup = &setup;
    s_nestedRuns = 0;
    VM_SetStopHandler(RunSameSetup);
    CValueHolder result(ScriptValue::Real(-1));
    const bool ran = VM_ExecuteSetup(&setup, nullptr, nullptr, result.get());
    VM_SetStopHandler(nullptr);
    EXPECT_TRUE(ran) << ErrorText();
    EXPECT_EQ(s_afterNested, s_outerRun);
    EXPECT_EQ(GlobalReal(g), 2);  // the nested run's add, then the outer run goes on
    EXPECT_EQ(result->real, 2);
    EXPECT_EQ(VM_CurrentContext(), nullptr);
}

}  // namespace
