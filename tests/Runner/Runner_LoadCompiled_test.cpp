// Loading the data of a game whose code is compiled into the program: the global slots are made
// before the chunks and the names the code uses are resolved after them, whatever the pass made of
// the file; the empty code chunks of such a game are only logged.
#include <gtest/gtest.h>

#include <string>

#include "Runner/LoaderTestSupport.h"
#include "Variable/CompiledProgramSupport.h"
#include "Variable/BuiltinVariableSupport.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

class LoadCompiledTest : public LoaderTest {
protected:
    const CBuiltinTable m_builtins;
    NameRef m_x{"x", 0};
    NameRef m_own{"__load_compiled_own", 0};
    NameRef m_distance{"point_distance", 0};
    NameRef m_missing{"__load_compiled_no_builtin", 0};
    NameRef* const m_variables[3] = {&m_x, &m_own, nullptr};
    NameRef* const m_functions[3] = {&m_distance, &m_missing, nullptr};
    CCompiledProgramScope m_program{0, 2, m_variables, m_functions};

    void ExpectResolved(int32_t unresolvedLines)
    {
        EXPECT_EQ(m_x.id, Variable_FindBuiltIn("x"));
        EXPECT_GE(m_own.id, 100000);
        EXPECT_EQ(m_missing.id, -1);
        size_t lines = 0;
        for (size_t at = m_output.find("__load_compiled_no_builtin"); at != std::string::npos;
             at = m_output.find("__load_compiled_no_builtin", at + 1))
            ++lines;
        EXPECT_EQ(lines, static_cast<size_t>(unresolvedLines)) << m_output;
        ASSERT_NE(Variable_GlobalSlots(), nullptr);
        EXPECT_EQ(Variable_GlobalSlotCount(), 2);
    }
};

TEST_F(LoadCompiledTest, AGameWithEmptyCodeChunksLoadsAndResolvesItsNames)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    b.Chunk("OPTN", std::vector<uint8_t>(16, 0));
    b.Chunk("CODE");
    b.Chunk("VARI");
    b.Chunk("FUNC");
    b.Strings();
    ASSERT_TRUE(Load(b.Finish())) << m_output;
    for (const char* chunk : {"CODE", "VARI", "FUNC"})
        EXPECT_TRUE(Printed(std::string("Process Chunk: ") + chunk + "   0\n")) << m_output;
    // The builtins were registered by the header pass.
    EXPECT_GE(m_distance.id, 0);
    ExpectResolved(1);
}

TEST_F(LoadCompiledTest, TheNamesAreResolvedWhenThePassRefusesTheFile)
{
    HeapImage image(SmallImage());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Runner_ProcessChunks(image.Data(), image.Size()));
    m_output = testing::internal::GetCapturedStdout();
    ExpectResolved(1);
}

}  // namespace
