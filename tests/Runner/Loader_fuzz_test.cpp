// Keeps the loader's fuzz target building and sane: it must take any input without a fault.
#include "../../fuzz/Loader_fuzz.cpp"

#include "Runner/LoaderTestSupport.h"

namespace {

TEST_F(LoaderTest, FuzzTargetTakesEmptyCutAndValidInputs)
{
    const std::vector<uint8_t> valid = SmallImage();
    std::vector<std::vector<uint8_t>> inputs = {{}, {'F', 'O', 'R', 'M'}, valid};
    for (size_t length = 1; length < valid.size(); length += 7)
        inputs.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
    // Each input leaves the tables of builtins and variable names as it found them.
    const int32_t builtins = Code_Function_Count();
    const int32_t variableNames = Code_Variable_Count();
    testing::internal::CaptureStdout();
    for (const std::vector<uint8_t>& input : inputs) {
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
        EXPECT_EQ(Code_Function_Count(), builtins);
        EXPECT_EQ(Code_Variable_Count(), variableNames);
    }
    m_output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Printed("Process Chunk: OPTN   16\n")) << m_output;
    EXPECT_EQ(g_RunnerImage.base, nullptr);
}

}  // namespace
