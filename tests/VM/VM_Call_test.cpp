#include "VM/VM_Call.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/GameEndSupport.h"
#include "VM/VMCallSupport.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"
#include "VM/VM_Compiled.h"
#include "VM/VM_Locals.h"
#include "VM/VM_Variable.h"
#include "Base/Base_CommandLineOptions.h"
#include "Services/Extension.h"

namespace {

// Code that pushes a string variable of the number's decimal text.
std::string PushText(int value)
{
    return "push.i " + std::to_string(value) + "\nconv.i.s\nconv.s.v\n";
}
// local `local` = argument slot k, through the test builtin.
std::string LoadArgument(int k, int32_t local)
{
    return "push.e " + std::to_string(k) + "\nconv.i.v\n" + Call(TestBuiltins().argument, 1) + "pop.v.v local " +
           std::to_string(local) + "\n";
}

// Builtins are registered and scripts removed outside the memory count.
class VMCallTest : public VMTest {
protected:
    void SetUp() override
    {
        TestBuiltins();
        VMTest::SetUp();
    }
    void TearDown() override
    {
        Script_FreeAll();
        g_ExtensionDriver.Install(m_extensions);
        VMTest::TearDown();
    }

    // The table the program installed, put back after a test installs its hook.
    const ExtensionDriver* m_extensions = &*g_ExtensionDriver;

    // Runs the code and answers the result as a real (-999 when none).
    double RunReal(const std::string& text, const char* name = "test")
    {
        CVMAssembler code;
        code.Add("%s", text.c_str());
        CValueHolder result(ScriptValue::Real(-999));
        Run(code, result.get(), name);
        return result->Kind() == VALUE_REAL ? result->real : -999;
    }
};

TEST_F(VMCallTest, ABuiltinTakesItsFirstArgumentFromTheTopAndPushesItsResult)
{
    // __vm_concat(1, 2, 3): the arguments are pushed last first.
    CVMAssembler code;
    code.Add("%s", (PushText(3) + PushText(2) + PushText(1) + Call(TestBuiltins().concat, 3)).c_str());
    CValueHolder result;
    EXPECT_TRUE(Run(code, result.get())) << VM_LastErrorText();
    ASSERT_EQ(result->Kind(), VALUE_STRING);
    EXPECT_STREQ(result->text, "123");
    ASSERT_NE(g_CurrentBuiltin, nullptr);
    EXPECT_STREQ(g_CurrentBuiltin->name, "__vm_concat");
    // The argument texts were released (the fixture's memory count).
}

TEST_F(VMCallTest, AWrongArgumentNamesTheBuiltinBeingCalled)
{
    // __vm_real("5"): the argument check fails and the builtin answers its default + 1.
    g_CurrentBuiltin = nullptr;
    EXPECT_EQ(RunReal(PushText(5) + Call(TestBuiltins().real, 1)), 1);
    EXPECT_TRUE(g_WatchError);
    ASSERT_NE(g_CurrentBuiltin, nullptr);
    EXPECT_STREQ(g_CurrentBuiltin->name, "__vm_real");
    g_WatchError = false;
    EXPECT_EQ(RunReal(PushReal(41) + Call(TestBuiltins().real, 1)), 42);
    EXPECT_FALSE(g_WatchError);
}

TEST_F(VMCallTest, ABuiltinCalledWithTooFewArgumentsIsNotRunAndAnswersZero)
{
    // __vm_real takes one argument; bytecode that passes none must not let it read past the block.
    // (Errors not displayed: the error is told and the code goes on.)
    const uint8_t showErrors = g_Options.showErrors;
    g_Options.showErrors = 0;
    Error_ResetState();
    EXPECT_EQ(RunReal(Call(TestBuiltins().real, 0)), 0);
    g_Options.showErrors = showErrors;
    EXPECT_TRUE(Error_Occurred());
    EXPECT_NE(std::string(Error_GetLastShown()).find("Wrong number of arguments to function or script."),
              std::string::npos);
    Error_ResetState();
    // More arguments than registered are passed on.
    EXPECT_EQ(RunReal(PushReal(2) + PushReal(41) + Call(TestBuiltins().real, 2)), 42);
}

TEST_F(VMCallTest, AnArgumentErrorOfABuiltinIsFatalAndStopsTheCallingCode)
{
    const CGameEndGuard guard;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunReal(PushText(5) + Call(TestBuiltins().real, 1) + "popz.v\n" + PushReal(7)), -999);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("__vm_real argument 1 incorrect type expecting a Number or Pointer"), std::string::npos)
        << console;
    EXPECT_TRUE(Error_IsQuitting());
}

TEST_F(VMCallTest, TraceNamesBuiltinAndScriptCalls)
{
    InstallScripts({{"scr_traced", "push.e 1\npopz.i"}});
    g_Options.trace = 1;
    testing::internal::CaptureStdout();
    RunReal(Call(TestBuiltins().count, 0) + "popz.v\n" + Call(kScript, 0));
    const std::string output = testing::internal::GetCapturedStdout();
    g_Options.trace = 0;
    EXPECT_NE(output.find("func call = __vm_argument_count\n"), std::string::npos) << output;
    EXPECT_NE(output.find("script call = scr_traced\n"), std::string::npos) << output;
}

TEST_F(VMCallTest, AScriptSeesItsArgumentsAndTheCallerKeepsItsSlots)
{
    const int32_t seen[4] = {Var(0), Var(1), Var(2), Var(3)};
    const int32_t count = Var(4);
    std::string body;
    for (int k = 0; k < 4; ++k)
        body += LoadArgument(k, seen[k]) + "push.v local " + std::to_string(seen[k]) + "\npop.v.v global " +
                std::to_string(seen[k]) + "\n";
    body += Call(TestBuiltins().count, 0) + "pop.v.v global " + std::to_string(count) + "\n";
    InstallScripts({{"scr_args", body}});

    // The caller runs inside a call of two arguments of its own.
    const ScriptValue outer[2] = {ScriptValue::Real(7), ScriptValue::Real(8)};
    {
        CArgumentScope scope(2, outer);
        RunReal(PushReal(30) + PushReal(20) + PushReal(10) + Call(kScript, 3) + "popz.v\n");
        EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
        EXPECT_EQ(g_ArgumentCount, 2);
        EXPECT_EQ(g_ArgumentSlots[0].real, 7);
        EXPECT_EQ(g_ArgumentSlots[1].real, 8);
        EXPECT_EQ(g_ArgumentSlots[2].real, 0);
    }
    EXPECT_EQ(GlobalReal(seen[0]), 10);
    EXPECT_EQ(GlobalReal(seen[1]), 20);
    EXPECT_EQ(GlobalReal(seen[2]), 30);
    EXPECT_EQ(GlobalReal(seen[3]), 0);  // cleared past the count
    EXPECT_EQ(GlobalReal(count), 3);
    EXPECT_EQ(VM_LocalsLevel(), 0);
}

TEST_F(VMCallTest, WhatAScriptReturns)
{
    InstallScripts({
        {"scr_plain", "push.e 5\npopz.i"},               // ends without ret
        {"scr_exit", "push.e 5\nconv.i.v\nexit.i"},      // exit leaves its item behind
        {"scr_ret_v", "push.e 6\nconv.i.v\nret.v"},      //
        {"scr_ret_i", "push.e 9\nret.i"},                // a plain item becomes a variable
        {"scr_ret_d", "push.d 2.5\nret.d"},              //
        {"scr_ret_s", "push.e 4\nconv.i.s\nret.s"},      //
        {"scr_empty", ""},                               // no bytecode at all
        {"scr_nested", Call(kScript + 2, 0) + "ret.v"},  // returns what scr_ret_v returns
        {"scr_ret_l", "push.l 9000000000\nret.l"},       //
        {"scr_ret_b", "push.b 1\nret.b"},                //
        {"scr_ret_f", "push.f 2.5\nret.f"},              //
        {"scr_ret_e", "ret.e"},                          // no item: a real 0
        {"scr_exit_v", "push.e 3\nconv.i.v\nexit.v"},    // exit's type changes nothing
        {"scr_ret_7", "push.7 0\nret.7"},                // a watch text, as a text
    });
    const struct {
        int32_t script;
        double expected;
    } cases[] = {{0, 0}, {1, 0},   {2, 6}, {3, 9},    {4, 2.5}, {6, 0},
                 {7, 6}, {8, 9e9}, {9, 1}, {10, 2.5}, {11, 0},  {12, 0}};
    for (const auto& c : cases) {
        // A marker below the call shows that the result took exactly the arguments' place.
        const std::string code = "push.e 77\n" + PushText(1) + PushReal(2) + Call(kScript + c.script, 2) +
                                 "pop.v.v global " + std::to_string(Var(0)) + "\nconv.i.v\n";
        EXPECT_EQ(RunReal(code), 77) << c.script;
        EXPECT_EQ(GlobalReal(Var(0)), c.expected) << c.script;
        EXPECT_FALSE(g_WatchError) << c.script << ": " << VM_LastErrorText();
    }
    CVMAssembler text;
    text.Add("%s", Call(kScript + 5, 0).c_str());
    CValueHolder result;
    EXPECT_TRUE(Run(text, result.get()));
    ASSERT_EQ(result->Kind(), VALUE_STRING);
    EXPECT_STREQ(result->text, "4");

    const char* watch[1] = {"w"};
    VM_SetWatchStrings(watch, 1);
    CVMAssembler watchText;
    watchText.Add("%s", Call(kScript + 13, 0).c_str());
    CValueHolder watchResult;
    EXPECT_TRUE(Run(watchText, watchResult.get()));
    VM_SetWatchStrings(nullptr, 0);
    ASSERT_EQ(watchResult->Kind(), VALUE_STRING);
    EXPECT_STREQ(watchResult->text, "w");
}

// fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2), with n in a local of each call.
std::string FibScript(int32_t self, int32_t n)
{
    const std::string local = std::to_string(n);
    return LoadArgument(0, n) + "push.v local " + local + "\npush.e 2\nslt.i.v\nbf recurse\npush.v local " + local +
           "\nret.v\nrecurse:\npush.v local " + local + "\npush.e 1\nsub.i.v\n" + Call(self, 1) + "push.v local " +
           local + "\npush.e 2\nsub.i.v\n" + Call(self, 1) + "add.v.v\nret.v\n";
}

TEST_F(VMCallTest, RecursionComputesFibonacci)
{
    InstallScripts({{"scr_fib", FibScript(kScript, Var(0))}});
    EXPECT_EQ(RunReal(PushReal(15) + Call(kScript, 1)), 610);
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
    EXPECT_EQ(VM_LocalsLevel(), 0);
    EXPECT_EQ(g_ArgumentCount, 0);
}

TEST_F(VMCallTest, DeepRecursionRegrowsTheStackAndKeepsItsFrames)
{
    // sum(n) = n == 0 ? 0 : n + sum(n - 1), 3000 calls deep (about a megabyte of frames).
    const std::string n = std::to_string(Var(0));
    InstallScripts(
        {{"scr_sum", LoadArgument(0, Var(0)) + "push.v local " + n +
                         "\npush.e 0\nseq.i.v\nbf more\npush.e 0\nconv.i.v\nret.v\nmore:\npush.v local " + n +
                         "\npush.v local " + n + "\npush.e 1\nsub.i.v\n" + Call(kScript, 1) + "add.v.v\nret.v\n"}});
    EXPECT_EQ(RunReal(PushReal(3000) + Call(kScript, 1)), 3000.0 * 3001 / 2);
    EXPECT_FALSE(g_WatchError) << VM_LastErrorText();
}

TEST_F(VMCallTest, TooDeepARecursionIsARunTimeError)
{
    InstallScripts({{"scr_deep", PushReal(1) + Call(kScript, 1) + "popz.v\n"}});
    const ScriptValue outer[1] = {ScriptValue::Real(5)};
    CArgumentScope scope(1, outer);
    CVMAssembler code;
    code.Add("%s", Call(kScript, 0).c_str());
    EXPECT_FALSE(Run(code, nullptr, "deep"));
    EXPECT_EQ(ErrorText(), "Stack overflow... scr_deep: script calls nested deeper than 10000");
    // Every open call gave its state back.
    EXPECT_EQ(VM_LocalsLevel(), 0);
    EXPECT_EQ(g_ArgumentCount, 1);
    EXPECT_EQ(g_ArgumentSlots[0].real, 5);
    EXPECT_EQ(VM_CurrentContext(), nullptr);
}

TEST_F(VMCallTest, CallsThatCannotBeMadeAreRunTimeErrors)
{
    InstallScripts({{"scr_any", "push.e 1\npopz.i"}});
    std::string seventeen;
    for (int k = 0; k < 17; ++k)
        seventeen += PushReal(k);
    const struct {
        std::string code;
        std::string error;
    } cases[] = {
        {Call(kScript + 1, 0), "call to non-existent script\n"},
        {seventeen + Call(kScript, 17), "Script scr_any called with 17 arguments; a script takes at most 16"},
        {seventeen + Call(500000, 17), "Extension function 0 called with 17 arguments; at most 16 can be passed"},
        {Call(Code_Function_Count(), 0),
         "DoCall :: Execution Engine - no builtin function " + std::to_string(Code_Function_Count())},
        {"call.d 0 0\nword 0", "DoCall :: Execution Engine type error"},
        {PushReal(1) + Call(kScript, 2),
         "Stack underflow... test: an instruction at 12 takes more than the stack holds"},
    };
    for (const auto& c : cases) {
        CVMAssembler code;
        code.Add("%s", c.code.c_str());
        EXPECT_FALSE(Run(code)) << c.code;
        EXPECT_EQ(ErrorText(), c.error) << c.code;
        g_WatchError = false;
    }
    // Sixteen arguments fill the slots.
    InstallScripts({{"scr_count", Call(TestBuiltins().count, 0) + "ret.v"}});
    std::string sixteen;
    for (int k = 0; k < 16; ++k)
        sixteen += PushText(k);
    EXPECT_EQ(RunReal(sixteen + Call(kScript, 16)), 16);
}

struct ExtensionCallLog {
    int32_t id = -1;
    int32_t argc = -1;
    std::string first;
    bool answer = true;
};
ExtensionCallLog s_extension;

bool ExtensionHook(int32_t id, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    s_extension.id = id;
    s_extension.argc = argc;
    s_extension.first = argc > 0 && args[0].Kind() == VALUE_STRING ? args[0].text : "";
    if (s_extension.answer)
        *result = ScriptValue::Real(argc * 10);
    return s_extension.answer;
}

// The extension socket with the stand-in's answers and calls logged by ExtensionHook.
void InstallExtensionHook()
{
    static ExtensionDriver fake = *g_ExtensionDriver.StandIn();
    fake.call = ExtensionHook;
    g_ExtensionDriver.Install(&fake);
}

TEST_F(VMCallTest, FunctionIdsFrom500000CallExtensionFunctions)
{
    InstallExtensionHook();
    s_extension = ExtensionCallLog();
    EXPECT_EQ(RunReal(PushReal(2) + PushText(1) + Call(500002, 2)), 20);
    EXPECT_EQ(s_extension.id, 2);
    EXPECT_EQ(s_extension.argc, 2);
    EXPECT_EQ(s_extension.first, "1");
    // A function that cannot run here leaves the real 0.
    s_extension.answer = false;
    EXPECT_EQ(RunReal(Call(500000, 0)), 0);
    EXPECT_EQ(s_extension.id, 0);
}

TEST_F(VMCallTest, CompiledCodeCallsExtensionFunctionsByTheirFunctionId)
{
    InstallExtensionHook();
    s_extension = ExtensionCallLog();
    CValueHolder text(ScriptValue::String("arg"));
    ScriptValue* args[1] = {text.get()};
    CValueHolder result(ScriptValue::Real(0));
    VM_CallExtension(500003, 1, args, result.get());
    EXPECT_EQ(s_extension.id, 3);
    EXPECT_EQ(s_extension.argc, 1);
    EXPECT_EQ(s_extension.first, "arg");
    EXPECT_EQ(result->real, 10);
    EXPECT_STREQ(text->text, "arg");  // the function saw a copy (the memory count finds it released)

    // More arguments than the slots hold: refused before the call.
    s_extension = ExtensionCallLog();
    ScriptValue* many[17] = {};
    VM_CallExtension(500000, 17, many, result.get());
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(s_extension.id, -1);
    g_WatchError = false;
}

TEST_F(VMCallTest, ExitAtDepthZeroEndsTheCodeAndRetLeavesItsItem)
{
    InstallScripts({{"scr_exit", "exit.i\npush.e 1\npop.v.i global " + std::to_string(Var(0))}});
    // The script's exit ends only the script; the caller goes on.
    EXPECT_EQ(RunReal(Call(kScript, 0) + "popz.v\npush.e 3\nconv.i.v\nexit.i\npush.e 4\nconv.i.v"), 3);
    EXPECT_EQ(GlobalReal(Var(0)), 0);
}

// A builtin's error report during nested script calls: where each call was made.
TEST_F(VMCallTest, AnErrorReportListsTheCallsWithTheirLines)
{
    VM_Init();
    g_Options.showErrors = 0;
    const std::string local = std::to_string(Var(0));
    const std::string inner = "push.e 1\npop.v.i local " + local + "\n" + PushReal(7) + "conv.v.s\nconv.s.v\n" +
                              Call(TestBuiltins().report, 1) + "popz.v\n";
    const std::string mid = "push.e 0\npop.v.i local " + local + "\npush.e 1\npop.v.i local " + local + "\n" +
                            Call(kScript, 0) + "popz.v\n";
    // scr_mid's third line is a directive: the line after it is line 20 of the piece "scr_piece".
    static const char kInnerSource[] = "a = 1;\n__vm_report(7);";
    static const char kMidSource[] = "x = 0;\n#line scr_piece 20\ny = 1;\nz = scr_inner();";
    static const char kOuterSource[] = "a = 1;\nb = scr_mid();";
    InstallScripts({
        {"scr_inner", inner, {0, 0, 12, 7}, kInnerSource},
        {"scr_mid", mid, {0, 0, 12, 26, 24, 33}, kMidSource},
    });
    std::unique_ptr<VMBuffer> outerLines(MakeLineTable({0, 0, 12, 7}));
    CVMAssembler outer;
    outer.Add("push.e 1\npop.v.i local %s\n%s", local.c_str(), Call(kScript + 1, 0).c_str());
    EXPECT_TRUE(Run(outer, nullptr, "outer", outerLines.get(), kOuterSource));

    const std::string report = Error_GetLastShown();
    Error_ResetState();
    EXPECT_NE(report.find("\n7\n at scr_inner (line 2) - __vm_report(7);\n"), std::string::npos) << report;
    EXPECT_NE(report.find("stack frame is\nscr_inner (line 2)\n"
                          "called from - scr_piece (line 21) - z = scr_inner();\n"
                          "called from - outer (line 2) - b = scr_mid();\n"),
              std::string::npos)
        << report;
}

}  // namespace
