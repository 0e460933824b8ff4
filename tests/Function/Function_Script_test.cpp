// The "Math.." family called from compiled source text on each execution path: the compiler
// finds the builtins by name and checks their argument counts, and the paths pass arguments and
// take results as the handlers expect.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Code/CodePathSupport.h"
#include "Function/Function_DataInterface.h"

namespace {

struct ScriptCase {
    const char* source;
    const char* expected;  // the self variable r afterwards, or "error: " and part of the error
};

// The paths must print r the same way, and strings come back in quotes. The arithmetic rows chain
// builtins so that one number checks several. The direction row is 90 - 10 + 2 = 82, as round(2.5)
// goes to the even 2. The seeded row is 1 + 1 + 12345: both draws must repeat after the same seed.
// The array row is 7 + 2 + 0, because setting a[1] also creates a[0] as 0.
const ScriptCase kScriptCases[] = {
    {"r = string_copy('h\xC3\xA9llo', 2, 3);", "\"\xC3\xA9ll\""},
    {"r = string_byte_at('h\xC3\xA9llo', 2);", "-61"},
    {"r = string(median(5, 1, 3)) + chr(65) + string_repeat('-', 2);", "\"3A--\""},
    {"r = real(' 12abc') + string_length(string_replace_all('aaaa', 'aa', 'b'));", "14"},
    {"r = point_direction(0, 0, 0, -10) + lengthdir_y(10, 90) + round(2.5);", "82"},
    {"r = min(3, 1, 2) + max(4, 5) + mean(1, 2, 3);", "8"},
    {"random_set_seed(12345); a = irandom(1000); b = random(1); random_set_seed(12345); "
     "r = (irandom(1000) == a) + (random(1) == b) + random_get_seed();",
     "12347"},
    {"a[1] = 2; array_set(a, 1, 7); r = a[1] + array_length_1d(a) + array_get(a, 0);", "9"},
    {"r = is_string(choose('x')) + is_real(sign(-4)) + is_array(5);", "2"},
    {"r = abs(1, 2);", "error: Wrong number of arguments to function or script. abs takes 1 argument, not 2."},
    {"r = string_pos();", "error: Wrong number of arguments to function or script. string_pos takes 2 arguments, not 0."},
};

class MathFamilyScripts : public ::testing::TestWithParam<std::tuple<CodePath, size_t>> {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        // Every parameter runs SetUp again in the same process, so the family is registered only
        // when one of its names is not yet found.
        if (!Code_Function_Find("string_repeat", &id))
            InitMathFunctions();
    }
};

TEST_P(MathFamilyScripts, RunsAsExpected)
{
    const ScriptCase& c = kScriptCases[std::get<1>(GetParam())];
    CodePathRunner runner(std::get<0>(GetParam()));
    if (!runner.Available())
        GTEST_SKIP() << "The tree interpreter is not available in this build.";
    const std::string error = runner.Run(c.source);
    // An error replaces the value of r, so a script that fails unexpectedly shows its message in
    // the mismatch.
    const std::string got = error.empty() ? runner.SelfText("r") : error;
    const std::string expected = c.expected;
    // A match at position 0 makes this a prefix test. The prefix has 7 characters, and substr(7)
    // leaves just the message to look for.
    if (expected.rfind("error: ", 0) == 0)
        EXPECT_NE(got.find(expected.substr(7)), std::string::npos) << c.source << "\n got: " << got;
    else
        EXPECT_EQ(got, expected) << c.source;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<CodePath, size_t>>& info)
{
    return std::string(CodePathName(std::get<0>(info.param))) + std::to_string(std::get<1>(info.param));
}

// The 11 rows run on both paths, giving 22 tests. The range follows the table, so a new row needs
// no change here.
INSTANTIATE_TEST_SUITE_P(AllCases, MathFamilyScripts,
                         ::testing::Combine(::testing::Values(CodePath::Bytecode, CodePath::Tree),
                                            ::testing::Range<size_t>(0, std::size(kScriptCases))),
                         CaseName);

}  // namespace
