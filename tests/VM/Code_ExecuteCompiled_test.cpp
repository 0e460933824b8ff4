// Code units of a game whose code is compiled into the program: bound by code id to the table's
// functions; an id the table does not hold gives a unit that does nothing and says so once.
#include <gtest/gtest.h>

#include <string>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Main.h"
#include "Variable/CompiledProgramSupport.h"

namespace {

int g_runs = 0;

void CountRun(CGameInstance*, CGameInstance*)
{
    ++g_runs;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CodeExecuteCompiled, AnIdOutsideTheTableGivesAUnitThatDoesNothingAndSaysSoOnce)
{
    static const CompiledCodeEntry table[] = {{"cvl_first", CountRun, nullptr}, {"cvl_second", CountRun, nullptr}};
    const CCompiledProgramScope program(0, 0, nullptr, nullptr, table, 2);
    const uint8_t savedBytecode = g_Options.useBytecode;
    g_Options.useBytecode = 1;
    g_runs = 0;
    {
        CCode bound(1, false);
        CCode beyond(2, false);
        CCode far(1000000, false);
        EXPECT_EQ(bound.compiledEntry, &table[1]);
        EXPECT_STREQ(bound.name, "cvl_second");
        EXPECT_EQ(beyond.compiledEntry, nullptr);
        EXPECT_EQ(far.compiledEntry, nullptr);

        testing::internal::CaptureStdout();
        for (int i = 0; i < 3; ++i) {
            ScriptValue result = ScriptValue::Real(0);
            EXPECT_TRUE(Code_Execute(nullptr, nullptr, &bound, &result));
            EXPECT_TRUE(Code_Execute(nullptr, nullptr, &beyond, &result));
            EXPECT_TRUE(Code_Execute(nullptr, nullptr, &far, &result));
        }
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_runs, 3);
        // One line for each unit without code, not one per run.
        EXPECT_EQ(Occurrences(output, "has no code to run"), 2u) << output;
        EXPECT_EQ(Occurrences(output, "(id 1000000)"), 1u) << output;
    }
    g_Options.useBytecode = savedBytecode;
}

}  // namespace
