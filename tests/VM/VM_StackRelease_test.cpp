// A stopped run gives back every value it held: the texts and variables on the machine's stack
// (the running code's, those kept by its switches, repeats and with blocks, and the callers' below
// their open calls) and the result of a builtin whose error ended the game. Source cases run on
// both execution paths; assembled ones reach what generated code never holds: items around with
// states, a block copied bit for bit, a run-time error met inside an instruction.
#include "VM/VM_StackRelease.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "Code/CodePathSupport.h"
#include "Code/GameEndSupport.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Option/Option_Main.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "VM/VMCallSupport.h"
#include "VM/VMTestSupport.h"

namespace {

// Every error ends the game and the count of __stop_after() calls starts again (its third call
// asks the code to stop, as a signal would); all comes back as it was.
class CStoppingGame {
public:
    CStoppingGame() : m_abortOnAll(g_GameOptions.abortOnAllErrors)
    {
        g_GameOptions.abortOnAllErrors = 1;
        StopAfter() = {0, 3};
    }
    ~CStoppingGame() { g_GameOptions.abortOnAllErrors = m_abortOnAll; }
    CStoppingGame(const CStoppingGame&) = delete;
    CStoppingGame& operator=(const CStoppingGame&) = delete;

private:
    const CGameEndGuard m_guard;
    uint8_t m_abortOnAll;
};

// ---------------------------------------------------------------------------------------------
// Source text on either path.

struct StoppedCase {
    const char* name;
    const char* source;
};

// scr_spin() loops until the code is stopped; scr_pass(a) holds its argument while it calls
// scr_spin; scr_deep(n) holds a text at each of n levels of recursion around scr_spin.
const StoppedCase kStoppedCases[] = {
    {"SwitchedElementAndOperand",
     "var t; t[0] = string_repeat('ab', 300); switch (t[0]) { default: r = t[0] + scr_spin(); }"},
    {"RepeatAndWithBlock", "repeat (2) { with (2) { r = string_repeat('w', 100) + scr_spin(); } }"},
    {"CallersBelowTheirCalls", "r = string_repeat('c', 80) + scr_pass(string_repeat('a', 64));"},
    {"DeepRecursion", "r = scr_deep(40);"},
    {"SetByteBeyondTheEnd", "r = string_repeat('h', 40) + string_set_byte_at(string_repeat('s', 200), 999, 65);"},
    {"FormatPastItsWidths", "r = string_repeat('h', 40) + string_format(1.5, 300, 2);"},
    {"RunTimeErrorOfAnOperator", "var z; z = 0; r = string_repeat('h', 40) + string(7 div z);"},
    // The failed read leaves its item (an empty variable) where its two integers lay: both
    // shapes fit the stack, and the text below lies alike in each.
    {"FailedElementReadAboveAText",
     "var a; a[0] = 1; s0 = string_repeat('t', 60); s0 += (string(a[1]) + '');"},
    // The array check word stops the run with the index it checked still on the stack.
    {"IndexOutOfRangeAboveAText",
     "var a; a[0] = 1; s0 = string_repeat('t', 60); s0 += (string(a[0, -1]) + string(a[32000]));"},
    // The element's text is lent to a builtin that only reads it, whose error ends the game: the
    // array still owns it.
    {"ElementLentToAFailingBuiltin",
     "var a, i; a[0] = string_repeat('k', 50); for (i = 0; i < 3; i += 1) r = ds_map_add(-5, a[0], a[0]);"},
};

const std::vector<CodePathScript>& StoppingScripts()
{
    static const std::vector<CodePathScript> scripts = {
        {"scr_spin", "while (true) { __stop_after(); } return '';"},
        {"scr_pass", "return path_concat(path_argument(0), scr_spin());"},
        {"scr_deep", "var n; n = path_argument(0); if (n <= 0) return scr_spin(); "
                     "return string_repeat('d', 10) + scr_deep(n - 1);"},
    };
    return scripts;
}

// Runs the source on the path until it is stopped; answers the bytes it did not give back, once
// what it stored in variables is cleared.
int64_t BytesKeptByStoppedRun(CodePathRunner& runner, const std::string& source)
{
    // The names and texts of the source are the compiler's to keep: they are entered first.
    CCode names(source.c_str(), false);
    EXPECT_TRUE(names.Compile("names")) << Error_GetLastText();
    const CStoppingGame stopping;
    VM_Free();
    const int64_t before = MemoryManager::TotalUsed();
    testing::internal::CaptureStdout();
    const std::string outcome = runner.Run(source);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Code_StopRequested() || g_WatchError || !outcome.empty()) << "the run went on to its end";
    runner.Self().variables.Clear();
    Variable_Globals()->Clear();
    VM_Free();
    return MemoryManager::TotalUsed() - before;
}

class StoppedRunTest : public ::testing::TestWithParam<std::tuple<CodePath, StoppedCase>> {};

// The builtin families the cases call, registered before any count.
void RegisterFamilies()
{
    int32_t id = -1;
    if (!Code_Function_Find("string_repeat", &id))
        InitMathFunctions();
    if (!Code_Function_Find("ds_list_write", &id))
        InitDataStructureFunctions();
    StopAfterBuiltin();
}

TEST_P(StoppedRunTest, GivesBackEverythingItHeld)
{
    const auto& [path, c] = GetParam();
    RegisterFamilies();
    CodePathRunner runner(path);
    if (!runner.Available())
        GTEST_SKIP() << "no tree interpreter in this build";
    std::string error;
    ASSERT_TRUE(runner.InstallScripts(StoppingScripts(), &error)) << error;
    EXPECT_EQ(BytesKeptByStoppedRun(runner, c.source), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, StoppedRunTest,
                         ::testing::Combine(::testing::Values(CodePath::Bytecode, CodePath::Tree),
                                            ::testing::ValuesIn(kStoppedCases)),
                         [](const auto& info) {
                             return std::string(CodePathName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ds_list_write of a list whose text would pass the bound on texts (64 MiB): the error ends the
// game, and the empty text the builtin answers is given back with what the code held.
class StoppedAtTheTextBoundTest : public ::testing::TestWithParam<CodePath> {};

TEST_P(StoppedAtTheTextBoundTest, GivesBackTheResultAndWhatTheCodeHeld)
{
    RegisterFamilies();
    CodePathRunner runner(GetParam());
    if (!runner.Available())
        GTEST_SKIP() << "no tree interpreter in this build";
    // Each byte of a text is written as two digits.
    const std::string big(VALUE_TEXT_LIMIT / 2 + 1, 'x');
    ScriptValue value = ScriptValue::String(big.c_str());
    auto* list = new CDS_List();
    list->Add(&value);
    ScriptValue::Free(&value);
    const int32_t id = Ds_ListTable().NewIndex();
    ASSERT_TRUE(Ds_ListTable().Store(id, list));
    const int64_t kept =
        BytesKeptByStoppedRun(runner, "r = string_repeat('h', 40) + ds_list_write(" + std::to_string(id) + ");");
    EXPECT_TRUE(Ds_PoolDestroy(Ds_ListTable(), id));
    EXPECT_EQ(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, StoppedAtTheTextBoundTest,
                         ::testing::Values(CodePath::Bytecode, CodePath::Tree),
                         [](const auto& info) { return std::string(CodePathName(info.param)); });

// ---------------------------------------------------------------------------------------------
// Assembled code.

class VMStackReleaseTest : public VMTest {
protected:
    void SetUp() override
    {
        TestBuiltins();
        StopAfterBuiltin();
        VMTest::SetUp();
        m_world = std::make_unique<CFakeWorld>();
        m_self = &m_world->Add(90);
        m_world->Add(2);
        m_world->Add(2);
    }
    void TearDown() override
    {
        Script_FreeAll();
        m_world.reset();
        VMTest::TearDown();
    }

    // Runs the code as self until it is stopped; the bytes it did not give back.
    int64_t BytesKept(const std::string& text)
    {
        CVMAssembler code;
        code.Add("%s", text.c_str());
        EXPECT_TRUE(code.Ok()) << code.Error();
        std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
        const CStoppingGame stopping;
        g_WatchEvaluating = true;  // a run-time error ends the run only
        VM_Free();
        const int64_t before = MemoryManager::TotalUsed();
        EXPECT_FALSE(
            VM_Execute("stopped", m_self->Handle(), m_self->Handle(), buffer.get(), nullptr, nullptr, nullptr));
        Variable_CreateGlobals();
        VM_Free();
        return MemoryManager::TotalUsed() - before;
    }

    // A text item of the number's decimal digits, and a variable holding one.
    static std::string Text(int value) { return "push.i " + std::to_string(value) + "\nconv.i.s\n"; }
    static std::string TextVariable(int value) { return Text(value) + "conv.s.v\n"; }
    // A loop that calls __stop_after() until the code is stopped.
    static std::string Spin() { return "spin:\ncall.i " + std::to_string(StopAfterBuiltin()) + " 0\npopz.v\nb spin\n"; }

    std::unique_ptr<CFakeWorld> m_world;
    FakeInstance* m_self = nullptr;
};

TEST_F(VMStackReleaseTest, ItemsOfTheRunningCodeAndAroundItsWithStatesAreGivenBack)
{
    const struct {
        const char* what;
        std::string code;
    } cases[] = {
        {"texts and variables", Text(11) + TextVariable(22) + Text(33) + Spin()},
        {"inside two with blocks", TextVariable(1) + "push.i 2\npushenv end1\nstart1:\n" + Text(2) +
                                       "push.i -1\npushenv end2\nstart2:\n" + TextVariable(3) + Spin() +
                                       "end2:\npopenv start2\npopz.s\nend1:\npopenv start1\n"},
        {"a run-time error inside an instruction", TextVariable(4) + Text(5) + "push.e 1\npush.e 0\nmod.i.i\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BytesKept(c.code), 0) << c.what;
}

TEST_F(VMStackReleaseTest, CallersItemsBelowTheirOpenCallsAreGivenBack)
{
    // scr_hold(a) holds a text below a with block and one inside it, the argument of its call of
    // scr_spin, which holds a text of its own; the caller holds a text variable below its call.
    const std::string call = "call.i 100001 1\npopz.v\n";
    InstallScripts({{"scr_spin", Text(7) + Spin()},
                    {"scr_hold", TextVariable(8) + "push.i -1\npushenv end\nstart:\n" + TextVariable(9) +
                                     "call.i 100000 1\npopz.v\nend:\npopenv start\n"}});
    EXPECT_EQ(BytesKept(TextVariable(10) + TextVariable(11) + call), 0);
}

// A dup of a block copies a variable bit for bit: the copy stored in a global owns the text, and
// the item left on the stack must not be given back as well.
TEST_F(VMStackReleaseTest, AVariableCopiedBitForBitIsLeftToItsOtherHolder)
{
    EXPECT_EQ(BytesKept(TextVariable(12) + "dup.i 1\npop.v.v global " + std::to_string(Var(0)) + "\n" + Spin()), 0);
}

}  // namespace
