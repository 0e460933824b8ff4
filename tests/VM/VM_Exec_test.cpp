/*
 * Runs small assembled programs through the bytecode machine and checks what comes back: the
 * result value, globals, error text, stops and the state left after a run. Most tests build code
 * with CVMAssembler and hand it to Run, while some call VM_Execute themselves, among them the stop
 * handlers that start a run inside another. Results start from a marker such as 7 or -1, so that a
 * value the machine did not touch can be told from one it delivered. The error flag, stop handler,
 * step mode, trace option and argument count are shared by the process, so tests that change them
 * put them back.
 */
#include "VM/VM_Exec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Arguments.h"
#include "Code/GameEndSupport.h"
#include "Code/Code_Variable.h"
#include "VM/Code_VMBuffer.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"
#include "VM/VM_Call.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Locals.h"
#include "Base/Base_CommandLineOptions.h"
#include "Variable/Variable_Main.h"

namespace {

using VMExecTest = VMTest;

TEST_F(VMExecTest, EmptyCodeRunsNothingAndLeavesTheResult)
{
    // A buffer with no bytes and no buffer at all both count as success, and neither writes the
    // result.
    VMBuffer empty(nullptr, 0, false);
    ScriptValue result = ScriptValue::Real(7);
    EXPECT_TRUE(VM_Execute("empty", nullptr, nullptr, &empty, &result, nullptr, nullptr));
    EXPECT_EQ(result.real, 7);
    EXPECT_TRUE(VM_Execute("none", nullptr, nullptr, nullptr, &result, nullptr, nullptr));
    EXPECT_EQ(result.real, 7);
}

TEST_F(VMExecTest, TheVariableLeftOnTopIsTheResult)
{
    CVMAssembler code;
    // The code ends without a ret. The 2 becomes a variable, 0.5 is added to it, and the sum stays
    // on top as a variable, which is what makes it the result.
    code.Add("push.e 2\nconv.i.v\npush.d 0.5\nadd.d.v");
    CValueHolder result(ScriptValue::Real(-1));
    EXPECT_TRUE(Run(code, result.get()));
    EXPECT_EQ(result->Kind(), VALUE_REAL);
    EXPECT_EQ(result->real, 2.5);

    // A text item: the result takes it over.
    CVMAssembler text;
    text.Add("push.e 42\nconv.i.s\nconv.s.v");
    CValueHolder textResult;
    EXPECT_TRUE(Run(text, textResult.get()));
    ASSERT_EQ(textResult->Kind(), VALUE_STRING);
    EXPECT_STREQ(textResult->text, "42");
}

TEST_F(VMExecTest, AnItemThatIsNoVariableIsNoResult)
{
    CVMAssembler code;
    // The 3 is left as a plain integer because no conv.i.v follows. The run still succeeds, but
    // the result keeps its 7.
    code.Add("push.e 3");
    ScriptValue result = ScriptValue::Real(7);
    EXPECT_TRUE(Run(code, &result));
    EXPECT_EQ(result.real, 7);
}

TEST_F(VMExecTest, PushEPushesItsSignExtendedImmediate)
{
    CVMAssembler code;
    // This is the lowest value a signed 16-bit immediate can hold. Without sign extension it would
    // come out as 32768.
    code.Add("push.e -32768\nconv.i.v");
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get()));
    EXPECT_EQ(result->real, -32768);
}

TEST_F(VMExecTest, BranchesCountWordsFromTheBranchWord)
{
    // b 2 skips the word after it; b 1 goes on with the next word.
    CVMAssembler code;
    // Counted in words, b 2 stands at word 1 and goes to word 3, past the push of 99 at word 2.
    // There b 1 goes to word 4, the conversion, so the 1 pushed first is the result.
    code.Add("push.e 1\nb 2\npush.e 99\nb 1\nconv.i.v");
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get()));
    EXPECT_EQ(result->real, 1);
}

TEST_F(VMExecTest, ALoopOverALocalCounter)
{
    // i = 0; while (i < 1000) i += 1; global n = i
    const int32_t i = Var(0);
    const int32_t n = Var(1);
    CVMAssembler code;
    code.Add("push.e 0\npop.v.i local %d", i);
    // The comparison is made at the top, so the counter is tested once more than it is raised: bf
    // leaves the loop when 1000 < 1000 fails.
    code.Add("loop:\npush.v local %d\npush.i 1000\nslt.i.v\nbf done", i);
    code.Add("push.v local %d\npush.e 1\nadd.i.v\npop.v.v local %d\nb loop", i, i);
    code.Add("done:\npush.v local %d\npop.v.v global %d", i, n);
    const uint32_t branchesBefore = VM_BranchCount();
    EXPECT_TRUE(Run(code));
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    EXPECT_EQ(GlobalReal(n), 1000);
    // Branches count whether taken or not: bf runs 1001 times and b loop 1000 times. The counter
    // keeps running between runs, so the test takes a difference.
    EXPECT_EQ(VM_BranchCount() - branchesBefore, 2001u);

    // The locals went with the run.
    EXPECT_EQ(VM_LocalsLevel(), 0);
    CVMAssembler again;
    // Reads the same local in a new run. It gives 0 and not the 1000 the loop left, so nothing of
    // the old run's locals is seen.
    again.Add("push.v local %d", i);
    CValueHolder result(ScriptValue::Real(-1));
    EXPECT_TRUE(Run(again, result.get()));
    EXPECT_EQ(result->real, 0);
}

TEST_F(VMExecTest, RetAndExitEndTheCode)
{
    CVMAssembler ret;
    // The code after ret.v would add 5 and give 9, so a result of 4 shows that it did not run.
    ret.Add("push.e 4\nconv.i.v\nret.v\npush.e 5\nconv.i.v\nadd.v.v");
    CValueHolder result;
    EXPECT_TRUE(Run(ret, result.get()));
    EXPECT_EQ(result->real, 4);

    // Outside a script call the returned item of any type is delivered as a variable.
    const struct {
        // A row with a null text expects a real and compares the number. The one row with a text
        // expects a string, and its 0 is not looked at.
        const char* code;
        double real;
        const char* text;
    } returns[] = {
        {"push.e 9\nret.i", 9, nullptr},       {"push.l 5000000000\nret.l", 5e9, nullptr},
        {"push.d 0.25\nret.d", 0.25, nullptr}, {"push.b 1\nret.b", 1, nullptr},
        {"push.e 3\nconv.i.s\nret.s", 0, "3"}, {"push.e 1\npush.e 2\nret.i", 2, nullptr},
    };
    for (const auto& r : returns) {
        CVMAssembler code;
        code.Add("%s", r.code);
        CValueHolder value(ScriptValue::Real(-1));
        EXPECT_TRUE(Run(code, value.get())) << r.code;
        if (r.text != nullptr) {
            ASSERT_EQ(value->Kind(), VALUE_STRING) << r.code;
            EXPECT_STREQ(value->text, r.text) << r.code;
        } else {
            ASSERT_EQ(value->Kind(), VALUE_REAL) << r.code;
            EXPECT_EQ(value->real, r.real) << r.code;
        }
    }
    // ret with nothing on the stack just ends the code.
    CVMAssembler empty;
    empty.Add("ret.v");
    CValueHolder untouched(ScriptValue::Real(-1));
    EXPECT_TRUE(Run(empty, untouched.get()));
    EXPECT_EQ(untouched->real, -1);

    const int32_t g = Var(2);
    CVMAssembler exit;
    // The second store would make the global 2. It stays 1 because exit.i ends the code before it,
    // while the run still counts as a success.
    exit.Add("push.e 1\npop.v.i global %d\nexit.i\npush.e 2\npop.v.i global %d", g, g);
    EXPECT_TRUE(Run(exit));
    EXPECT_EQ(GlobalReal(g), 1);
}

TEST_F(VMExecTest, TheStackGrowsAndKeepsItsItems)
{
    // 3000 variables (48 KB) on the stack, then summed.
    CVMAssembler code;
    // Every number from 1 to 3000 is on the stack before the first addition, so an item lost or
    // moved while the stack grows would change the sum. The 2999 additions then leave one
    // variable, 4501500.
    for (int k = 1; k <= 3000; ++k)
        code.Add("push.i %d\nconv.i.v", k);
    for (int k = 1; k < 3000; ++k)
        code.Add("add.v.v");
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get()));
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    EXPECT_EQ(result->real, 3000.0 * 3001 / 2);
    uint32_t size = 0;
    // The block is still there after the run and keeps its grown size: 3000 variables of 16 bytes
    // need 48000 bytes.
    ASSERT_NE(VM_StackBlock(0, &size), nullptr);
    EXPECT_GE(size, 48000u);
}

TEST_F(VMExecTest, PassingTheStackLimitIsARunTimeError)
{
    CVMAssembler code;
    // Pushes without end and takes nothing off, so only the limit of 32 MB can end this loop.
    code.Add("top:\npush.e 1\nb top");
    ScriptValue result = ScriptValue::Real(7);
    EXPECT_FALSE(Run(code, &result, "pusher"));
    EXPECT_EQ(ErrorText(), "Stack overflow... pusher: the value stack would pass 33554432 bytes");
    EXPECT_EQ(result.real, 7);
}

TEST_F(VMExecTest, MalformedCodeIsARunTimeError)
{
    // The position in each message is the byte offset of the instruction that failed. In the
    // second row the first bt takes the 0 and goes on, so it is the bt at 8 that finds the stack
    // empty. In the fifth row an 8-byte operand is wanted and only 4 bytes follow.
    const struct {
        const char* code;
        const char* error;
    } cases[] = {
        {"popz.v", "Stack underflow... t: an instruction at 0 takes more than the stack holds"},
        {"push.e 0\nbt 0\nbt 0", "Stack underflow... t: an instruction at 8 takes more than the stack holds"},
        {"push.e 1\nadd.i.i", "Stack underflow... t: an instruction at 4 takes more than the stack holds"},
        {"word 0x01000000", "Malformed code... t: unknown opcode 0x01 at 0"},
        {"push.e 1\nword 0xC0000000\nword 0", "Malformed code... t: the operand at 4 lies past the end of the code"},
        // push.i, push.v and pop.v.v with their 4-byte operand cut off.
        {"push.e 1\nword 0xC0020000", "Malformed code... t: the operand at 4 lies past the end of the code"},
        {"push.e 1\nword 0xC0050000", "Malformed code... t: the operand at 4 lies past the end of the code"},
        {"push.e 1\nconv.i.v\nword 0x41550000", "Malformed code... t: the operand at 8 lies past the end of the code"},
        {"b 5", "Malformed code... t: a branch at 0 leaves the code"},
        {"b -1", "Malformed code... t: a branch at 0 leaves the code"},
    };
    for (const auto& c : cases) {
        CVMAssembler code;
        code.Add("%s", c.code);
        EXPECT_FALSE(Run(code, nullptr, "t")) << c.code;
        EXPECT_EQ(ErrorText(), c.error) << c.code;
        // Clears the error flag so that the error of one case does not carry over into the next.
        g_WatchError = false;
    }
}

TEST_F(VMExecTest, AnErrorDuringAWatchEndsTheRunAtOnce)
{
    const int32_t g = Var(3);
    CVMAssembler code;
    // A variable holding 4 already lies on the stack when the division by zero fails. It would be
    // a valid result, so the 7 that remains shows that a failed run delivers nothing.
    code.Add("push.e 4\nconv.i.v\npush.e 1\npush.e 0\nrem.i.i\npush.e 5\npop.v.i global %d", g);
    ScriptValue result = ScriptValue::Real(7);
    EXPECT_FALSE(Run(code, &result));
    EXPECT_EQ(ErrorText(), "DoRem :: Divide by zero");
    EXPECT_EQ(GlobalReal(g), 0);  // nothing after the error ran
    EXPECT_EQ(result.real, 7);    // and nothing was delivered
    EXPECT_EQ(VM_CurrentContext(), nullptr);
}

TEST_F(VMExecTest, TraceNamesEveryRun)
{
    g_Options.trace = 1;
    CVMAssembler code;
    code.Add("push.e 1\npopz.i");
    testing::internal::CaptureStdout();
    Run(code, nullptr, "obj_player_Step_0");
    const std::string output = testing::internal::GetCapturedStdout();
    // Switched off before the check, so a failed expectation does not leave tracing on for later
    // tests.
    g_Options.trace = 0;
    EXPECT_NE(output.find("script = obj_player_Step_0\n"), std::string::npos) << output;
}

TEST_F(VMExecTest, TheArgumentCountIsTheCallersAgain)
{
    // Stands for a caller that has three arguments of its own. The run must leave this shared
    // count as it found it.
    g_ArgumentCount = 3;
    CVMAssembler code;
    code.Add("push.e 1\npopz.i");
    Run(code);
    EXPECT_EQ(g_ArgumentCount, 3);
    g_ArgumentCount = 0;
}

// Stops: what the stop handler saw.
struct StopLog {
    // lines and pcs grow together, one entry for each stop, while context keeps only the one from
    // the latest stop.
    std::vector<int32_t> lines;
    std::vector<uint32_t> pcs;
    VMContext* context = nullptr;
    bool rearm = false;
};
StopLog s_stops;

// The handler receives nothing but the context, so what it sees goes into the static log. With
// rearm set it asks for a step again from inside the stop, which lets one run stop at several
// lines.
void RecordStop(VMContext* ctx)
{
    s_stops.lines.push_back(VM_SourceLineAt(ctx, ctx->pc));
    s_stops.pcs.push_back(ctx->pc);
    s_stops.context = VM_CurrentContext();
    if (s_stops.rearm)
        VM_SetStepMode(VM_STEP_INTO);
}

class VMStopTest : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        s_stops = StopLog{};
        VM_SetStopHandler(RecordStop);
    }
    // Step mode and handler outlive a single run, so both are reset here before the base fixture
    // finishes.
    void TearDown() override
    {
        VM_SetStepMode(VM_STEP_OFF);
        VM_SetStopHandler(nullptr);
        VMTest::TearDown();
    }
};

TEST_F(VMStopTest, ABreakRequestStopsBeforeTheNextInstruction)
{
    CVMAssembler code;
    code.Add("push.e 1\npopz.i");
    // Asked for before any code runs, so the stop comes at pc 0, before the first push. The
    // request is used up by that one stop, and the debug flag is down again afterwards.
    VM_RequestBreak();
    EXPECT_TRUE(g_VMDebugActive);
    EXPECT_TRUE(Run(code));
    ASSERT_EQ(s_stops.pcs.size(), 1u);
    EXPECT_EQ(s_stops.pcs[0], 0u);
    EXPECT_NE(s_stops.context, nullptr);
    EXPECT_FALSE(g_VMDebugActive);
    EXPECT_EQ(VM_CurrentContext(), nullptr);
}

TEST_F(VMStopTest, StepIntoStopsAtEveryNewLine)
{
    // Three lines; records {code offset, text position}.
    const char* source = "x = 1\ny = 2\nz = 3";
    const uint32_t records[] = {0, 0, 8, 6, 16, 12};
    auto* bytes = static_cast<uint8_t*>(MEM_ALLOC(sizeof(records)));
    memcpy(bytes, records, sizeof(records));
    // Passing true hands the allocated block over to the buffer, so the test does not free it
    // itself.
    std::unique_ptr<VMBuffer> lines(new VMBuffer(bytes, sizeof(records), true));
    CVMAssembler code;
    code.Add("push.e 1\npopz.i\npush.e 2\npopz.i\npush.e 3\npopz.i");
    s_stops.rearm = true;
    VM_SetStepMode(VM_STEP_INTO);
    EXPECT_TRUE(Run(code, nullptr, "steps", lines.get(), source));
    EXPECT_EQ(s_stops.lines, (std::vector<int32_t>{1, 2, 3}));
    // The popz instructions at 4, 12 and 20 belong to the line already stopped at and cause no
    // stop of their own.
    EXPECT_EQ(s_stops.pcs, (std::vector<uint32_t>{0, 8, 16}));
}

TEST_F(VMStopTest, ABreakpointWordStops)
{
    CVMAssembler code;
    code.Add("push.e 1\nbreak 0\npopz.i");
    EXPECT_TRUE(Run(code)) << VM_LastErrorText();
    // The stop sees the break word's own address: the pc steps back onto it.
    EXPECT_EQ(s_stops.pcs, (std::vector<uint32_t>{4}));
}

// A stop handler that starts a nested run, as a builtin that runs other code does.
int32_t s_nestedId = 0;
VMContext* s_outer = nullptr;
VMContext* s_afterInner = nullptr;

// Runs while the outer code is halted at its break word. It stores 1 in a local with the same id
// the outer run uses, so shared locals would show up as a changed outer result.
void RunNested(VMContext* ctx)
{
    s_outer = ctx;
    CVMAssembler inner;
    inner.Add("push.e 9\npop.v.i global %d\npush.e 1\npop.v.i local %d", s_nestedId, s_nestedId);
    std::unique_ptr<VMBuffer> buffer(inner.MakeBuffer());
    VM_Execute("inner", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr);
    s_afterInner = VM_CurrentContext();
}

TEST_F(VMExecTest, ANestedRunGivesTheMachineBackToItsOuterRun)
{
    s_nestedId = Var(4);
    VM_SetStopHandler(RunNested);
    CVMAssembler code;
    // The local is set before the stop and read after it, so the result tells whether the nested
    // run touched it.
    code.Add("push.e 3\npop.v.i local %d\nbreak 0\npush.v local %d", s_nestedId, s_nestedId);
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get()));
    VM_SetStopHandler(nullptr);
    EXPECT_EQ(s_afterInner, s_outer);
    EXPECT_EQ(GlobalReal(s_nestedId), 9);
    EXPECT_EQ(result->real, 3);  // the inner run's locals were its own
}

// Runs the same code again from each stop: every level nests one run deeper.
int32_t s_depth = 0;
int32_t s_deepest = 0;
std::string s_nestingError;

// Each run stops at its break word, and the stop starts the next run from here. The chain ends
// when VM_Execute refuses to start one more. Only the first error is kept, which is the one from
// the deepest level, as the levels above it return later.
void RunDeeper(VMContext*)
{
    ++s_depth;
    s_deepest = s_depth > s_deepest ? s_depth : s_deepest;
    CVMAssembler code;
    code.Add("break 0");
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    if (!VM_Execute("deeper", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr) && s_nestingError.empty())
        s_nestingError = VM_LastErrorText();
    --s_depth;
}

TEST_F(VMExecTest, RunsNestPastTheirLimitOnlyAsAnError)
{
    VM_SetStopHandler(RunDeeper);
    CVMAssembler code;
    code.Add("break 0");
    Run(code, nullptr, "deeper");
    VM_SetStopHandler(nullptr);
    // The run started by the test brings the depth to 1, so the depth equals the number of runs
    // nested in each other. The run that would follow at the limit is the one refused.
    EXPECT_EQ(s_deepest, VM_MAX_RUN_NESTING);
    EXPECT_EQ(s_nestingError, "Stack overflow... deeper: code runs nested deeper than 512");
}

TEST_F(VMExecTest, ARunTimeErrorEndsTheGameAndStopsTheCode)
{
    const CGameEndGuard guard;
    CVMAssembler code;
    // Had the code gone on after the division by zero, the 7 would have become the result.
    code.Add("push.e 1\npush.e 0\nmod.i.i\npopz.i\npush.i 7\nconv.i.v");
    CValueHolder result(ScriptValue::Real(-999));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Run(code, result.get(), "fatal"));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("FATAL ERROR in"), std::string::npos) << console;
    EXPECT_NE(console.find("DoMod :: Divide by zero"), std::string::npos) << console;
    EXPECT_EQ(result->real, -999);  // nothing after the error ran
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);

    // While the game ends no code starts.
    CVMAssembler later;
    // This code has no fault and would give 5 by itself. It is refused only because the game is
    // already ending.
    later.Add("push.i 5\nconv.i.v");
    EXPECT_FALSE(Run(later, result.get(), "later"));
    EXPECT_EQ(result->real, -999);
}

// A request to stop (a signal) ends an endless loop at its backward jump and keeps any code from
// starting until it is cleared.
// The stopping builtin is registered before the fixture measures the memory in use: adding it can
// grow the builtin table, which is not the machine's to give back.
class VMStopRequestTest : public VMTest {
protected:
    void SetUp() override
    {
        StopAfterBuiltin();
        VMTest::SetUp();
    }
};

TEST_F(VMStopRequestTest, AStopRequestEndsAnEndlessLoop)
{
    const CGameEndGuard guard;
    const int32_t stopper = StopAfterBuiltin();
    // The count starts at 0 and the builtin asks for the stop at its third call.
    StopAfter() = {0, 3};
    CVMAssembler code;
    code.Add("top:\ncall.i %d 0\npopz.v\nb top", stopper);
    EXPECT_FALSE(Run(code, nullptr, "loop"));
    // The request made in the third call takes effect at the jump back to top, so there is no
    // fourth call.
    EXPECT_EQ(StopAfter().calls, 3);
    EXPECT_TRUE(Code_StopSignalled());

    CVMAssembler once;
    once.Add("call.i %d 0\npopz.v", stopper);
    // This code has no backward jump, so the run is refused before its first instruction and the
    // count stays at 3. After Code_ClearStop the same code runs and makes the fourth call.
    EXPECT_FALSE(Run(once));
    EXPECT_EQ(StopAfter().calls, 3);
    Code_ClearStop();
    EXPECT_TRUE(Run(once));
    EXPECT_EQ(StopAfter().calls, 4);
}

}  // namespace
