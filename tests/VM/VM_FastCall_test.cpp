// Script calls and returns as the dispatch loop makes them: the profiler's sections around every
// call, the script table read at every call, and the result of each way a call can end.
#include "VM/VM_FastCall.h"

#include <gtest/gtest.h>

#include <string>

#include "VM/VMCallSupport.h"
#include "VM/VMTestSupport.h"
#include "Value/ValueTestSupport.h"
#include "Script/Script_Main.h"
#include "Services/Debug.h"

namespace {

// What the fake profiler was told, in order: "+category:id" for a section entered, "-" for one left.
std::string s_profile;
bool s_profiling = false;

class VMFastCallTest : public VMTest {
protected:
    void SetUp() override
    {
        TestBuiltins();  // registered before the memory check's count
        VMTest::SetUp();
        m_driver = *g_DebugDriver.StandIn();
        m_driver.profilerActive = &s_profiling;
        m_driver.profilerEnter = [](int32_t category, int32_t id) {
            s_profile += "+" + std::to_string(category) + ":" + std::to_string(id) + " ";
        };
        m_driver.profilerLeave = [] { s_profile += "- "; };
        g_DebugDriver.Install(&m_driver);
        s_profile.clear();
        s_profiling = false;
    }
    void TearDown() override
    {
        g_DebugDriver.Install(nullptr);
        s_profiling = false;
        TestBuiltinHook() = nullptr;
        Script_FreeAll();
        VMTest::TearDown();
    }

    // Runs the code and answers the result as a real (-999 when none).
    static double RunReal(const std::string& text)
    {
        CVMAssembler code;
        code.Add("%s", text.c_str());
        CValueHolder result(ScriptValue::Real(-999));
        Run(code, result.get());
        return result->Kind() == VALUE_REAL ? result->real : -999;
    }

    // Gives the scripts code ids 10, 11, ... in table order.
    static void NumberScripts(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Script_GetScript(i)->code->codeId = 10 + i;
    }

private:
    DebugDriver m_driver{};
};

// scr_outer calls scr_one and scr_two and adds what they return; every way out of a call (ret,
// exit, the end of the code) closes the call's section, nested sections close innermost first.
TEST_F(VMFastCallTest, EveryScriptCallIsAProfilerSection)
{
    InstallScripts({{"scr_outer", Call(kScript + 1, 0) + Call(kScript + 2, 0) + "add.v.v\nret.v\n"},
                    {"scr_one", PushReal(1) + "ret.v\n"},
                    {"scr_two", "exit.i\n"},
                    {"scr_three", PushReal(5) + "popz.v\n"}});
    NumberScripts(4);
    s_profiling = true;
    EXPECT_EQ(RunReal(Call(kScript, 0) + "popz.v\n" + Call(kScript + 3, 0)), 0);
    EXPECT_EQ(s_profile, "+1:10 +1:11 - +1:12 - - +1:13 - ");
    EXPECT_EQ(ErrorText(), "");
}

// The profiler switched on while a call runs: the calls made after open and close their sections,
// the call that was entered before closes none.
TEST_F(VMFastCallTest, ACallClosesOnlyASectionItOpened)
{
    InstallScripts({{"scr_outer", Call(TestBuiltins().hook, 0) + "popz.v\n" + Call(kScript + 1, 0) + "ret.v\n"},
                    {"scr_inner", PushReal(7) + "ret.v\n"}});
    NumberScripts(2);
    TestBuiltinHook() = [] { s_profiling = true; };
    EXPECT_EQ(RunReal(Call(kScript, 0)), 7);
    EXPECT_EQ(s_profile, "+1:11 - ");
}

// The same call word runs the script the table holds when it executes: a table replaced between
// runs, a script emptied of its code, and a table without the index.
TEST_F(VMFastCallTest, TheScriptTableIsReadAtEveryCall)
{
    CVMAssembler code;
    code.Add("%s", (Call(kScript, 0) + Call(kScript, 0) + "add.v.v\n").c_str());
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    ASSERT_TRUE(code.Ok()) << code.Error();
    const auto run = [&buffer] {
        CValueHolder result(ScriptValue::Real(-999));
        VM_Execute("test", nullptr, nullptr, buffer.get(), result.get(), nullptr, nullptr);
        return result->Kind() == VALUE_REAL ? result->real : -999;
    };
    InstallScripts({{"scr_a", PushReal(2) + "ret.v\n"}});
    EXPECT_EQ(run(), 4);
    InstallScripts({{"scr_b", PushReal(30) + "ret.v\n"}});
    EXPECT_EQ(run(), 60);
    // Without code a script answers 0.
    InstallScripts({{"scr_empty", ""}});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ErrorText(), "");
    Script_FreeAll();
    run();
    EXPECT_EQ(ErrorText().rfind("call to non-existent script", 0), 0u) << ErrorText();
}

}  // namespace
