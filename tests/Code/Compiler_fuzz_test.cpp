// Keeps the compiler's fuzz target building and sane: it must take any text without a fault.
// Every fuzz target defines the same entry; this one is renamed so several can be linked here.
#define LLVMFuzzerTestOneInput CompilerFuzzTestOneInput
#include "../../fuzz/Compiler_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CompilerFuzzTarget, TakesValidBrokenAndHostileTexts)
{
    const std::vector<std::string> inputs = {
        "",
        "a = 1; if (a < 2) { fz_two(a, 'x'); } else repeat 3 b[1, 2] += 1",
        "switch (fz_one(1)) { case 1 + 2: break; default: exit }",
        "var a b; with (other) a.b.c = -~!1 div 0",
        "'unclosed",
        "/* unclosed",
        "1 / 0",
        "\"ab\" * 999999999999",
        "x = " + std::string(5000, '('),
        std::string(3000, '{'),
        std::string("a\0b", 3),
        "\xFF\xC3 # ?",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(CompilerFuzzTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0) << input;
    EXPECT_FALSE(Error_FlagIsSet());
}

}  // namespace
