// The builtin reference in docs/ is what the registration tables say: the test regenerates it with
// the built builtinref program and compares it with the committed file.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "Support/SupportTestFolder.h"

namespace {

// The first line where the two texts differ, both versions, for the failure message.
std::string FirstDifference(const std::string& committed, const std::string& generated)
{
    std::istringstream a(committed);
    std::istringstream b(generated);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "";
        if (!moreA || !moreB || lineA != lineB)
            return "first difference at line " + std::to_string(line) + ":\n  committed: " +
                   (moreA ? lineA : "<end of file>") + "\n  generated: " + (moreB ? lineB : "<end of file>");
    }
}

TEST(BuiltinReference, CommittedFileMatchesTheRegistrationTables)
{
    const std::string program = TestPath_Builtinref();
    ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
    const std::string committedPath = std::string(TestPath_Fixtures()) + "/../../docs/builtins.md";
    CScratchFolder out;
    const RunResult run = RunCommand(ShellQuote(program) + " -o " + ShellQuote(out / "builtins.md"));
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ("", run.output);
    const std::string generated = ReadText(out / "builtins.md");
    ASSERT_NE("", generated);
    const std::string committed = ReadText(committedPath);
    EXPECT_TRUE(committed == generated)
        << "docs/builtins.md does not match the builtin registration tables; regenerate it with `make docs` "
           "and commit it.\n"
        << FirstDifference(committed, generated);
}

// The reference lists every family, a function with its argument count ("any" for a variable
// number), the colour constants with their bytes, and the builtin variables.
TEST(BuiltinReference, ListsFunctionsConstantsAndVariables)
{
    const std::string program = TestPath_Builtinref();
    const RunResult run = RunCommand(ShellQuote(program) + " 2>/dev/null");
    ASSERT_EQ(0, run.exitCode) << run.output;
    for (const char* expected : {"\n### Game\n", "\n### Math\n", "| `place_meeting` | 3 |\n",
                                 "| `show_debug_message` | 1 |\n", "| `c_red` | 255 (0x0000FF) |\n",
                                 "| `vk_left` | 37 |\n", "| `x` | read and write |\n", "| `fps` | read only |\n"})
        EXPECT_NE(std::string::npos, run.output.find(expected)) << expected;
    EXPECT_NE(std::string::npos, run.output.find("| any |\n"));
    EXPECT_EQ(2, RunCommand(ShellQuote(program) + " --bad").exitCode);
}

}  // namespace
