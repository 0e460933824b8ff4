// The argument variables (argument0 to argument15) that the dispatch loop reads straight from
// their slots: with the whole builtin table registered, scripts compiled from source see on the
// bytecode path what the rows' getters give on the tree interpreter: reals, texts, array
// elements, slots past the count, nested and recursive calls.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Code/CodePathSupport.h"
#include "Variable/BuiltinVariableSupport.h"
#include "VM/VM_ArgumentRows.h"

namespace {

const std::vector<CodePathScript> kScripts = {
    // argument5 lies past the count of three: the callee's own slot.
    {"scr_args", "argument5 = argument2; return argument0 + argument1 + argument5;"},
    {"scr_first", "return argument0[1];"},
    {"scr_past", "return argument5 + argument_count;"},
    {"scr_fib", "if (argument0 < 2) return argument0; return scr_fib(argument0 - 1) + scr_fib(argument0 - 2);"},
    // Slots written past the count, by each kind of writer, around a call that passes fewer.
    {"scr_read9", "return argument9;"},
    {"scr_write9", "argument9 = argument0 + 5; return 0;"},
    {"scr_keep9", "argument9 = 7; return scr_read9() * 100 + argument9;"},
    {"scr_keep9text", "argument9 = 'kept'; scr_read9(); return argument9;"},
    {"scr_keepindex", "argument[9] = 7; return scr_read9() * 100 + argument9;"},
    {"scr_keepelement", "argument9[2] = 5; return scr_read9() * 100 + argument9[2];"},
    {"scr_keepmany", "argument3 = 4; return scr_args(1, 2, 3) * 100 + argument3 + argument5;"},
    // Sixteen arguments passed on by a call that has sixteen of its own, a text among them.
    {"scr_sixteen", "if (argument0 <= 0) return argument15 + (argument14 == 'four'); return scr_sixteen(argument0 - 1, argument1, argument2, argument3, argument4, argument5, argument6, argument7, argument8, argument9, argument10, argument11, argument12, argument13, argument14, argument15 + 1);"},
};

struct ArgumentCase {
    const char* name;
    const char* source;
    const char* expected;  // r afterwards, or "error: "
};

const ArgumentCase kCases[] = {
    {"Reals", "r = scr_args(1, 2.5, 3);", "6.5"},
    {"Texts", "r = scr_args('a', 'b', 'c');", "\"abc\""},
    {"TextAndReal", "r = scr_args(1, 'b', 3);", "error: "},
    {"ArrayElement", "a[1] = 4; r = scr_first(a);", "4"},
    {"SlotPastTheCountIsCleared", "r = scr_args(1, 2, 3) + scr_past();", "6"},
    {"Nested", "r = scr_args(scr_args(1, 2, 3), 10, 100);", "116"},
    {"Recursive", "r = scr_fib(15);", "610"},
    {"WrittenSlotIsClearedForTheNextCall", "r = scr_write9(1) + scr_read9();", "0"},
    {"CallerKeepsARealWrittenPastItsCount", "r = scr_keep9();", "7"},
    {"CallerKeepsATextWrittenPastItsCount", "r = scr_keep9text();", "\"kept\""},
    {"CallerKeepsASlotWrittenByIndex", "r = scr_keepindex();", "7"},
    {"CallerKeepsAnElementWrittenPastItsCount", "r = scr_keepelement();", "5"},
    {"CalleeWritesPastTheCallersSlots", "r = scr_keepmany();", "604"},
    {"SixteenPassedOnBySixteen", "r = scr_sixteen(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'four', 10);", "14"},
};

using ArgumentParam = std::tuple<CodePath, size_t>;

class VMArgumentRowsTest : public ::testing::TestWithParam<ArgumentParam> {};

TEST_P(VMArgumentRowsTest, ScriptsSeeTheirArguments)
{
    const CodePath path = std::get<0>(GetParam());
    const ArgumentCase& c = kCases[std::get<1>(GetParam())];
    CBuiltinTable table;
    std::string got;
    {
        CodePathRunner runner(path);
        if (!runner.Available())
            GTEST_SKIP() << "The tree interpreter is not available in this build.";
        std::string error;
        ASSERT_TRUE(runner.InstallScripts(kScripts, &error)) << error;
        got = runner.Run(c.source);
        if (got.empty())
            got = runner.SelfText("r");
    }
    const std::string expected = c.expected;
    if (expected == "error: ")
        EXPECT_EQ(got.rfind(expected, 0), 0u) << c.source << "\n got: " << got;
    else
        EXPECT_EQ(got, expected) << c.source;
    EXPECT_EQ(g_ArgumentCount, 0);
}

// The rows are learnt from the table as it is registered: argument0 to argument15 in order.
TEST(VMArgumentRowsLearnt, EveryArgumentRowIsKnownByItsId)
{
    CBuiltinTable table;
    VM_ForgetArgumentRows();
    for (int32_t k = 0; k < CODE_ARGUMENT_SLOTS; ++k) {
        const std::string name = "argument" + std::to_string(k);
        const int32_t id = Variable_FindBuiltIn(name.c_str());
        ASSERT_GE(id, 0) << name;
        EXPECT_EQ(VM_ArgumentSlotOf(id, Variable_GetBuiltIn(id)), k) << name;
    }
    for (const char* other : {"argument", "argument_count", "x"}) {
        const int32_t id = Variable_FindBuiltIn(other);
        ASSERT_GE(id, 0) << other;
        EXPECT_EQ(VM_ArgumentSlotOf(id, Variable_GetBuiltIn(id)), -1) << other;
    }
    // A row at an argument's id with another getter is not read from the slot.
    const int32_t first = Variable_FindBuiltIn("argument0");
    BuiltinVariable changed = *Variable_GetBuiltIn(first);
    changed.getter = Variable_GetBuiltIn(Variable_FindBuiltIn("x"))->getter;
    EXPECT_EQ(VM_ArgumentSlotOf(first, &changed), -1);
    VM_ForgetArgumentRows();
}

// Reading a row by its id alone gives what reading it with the table's row gives, for every row;
// after the table was emptied, the ids the rows had are not read from the slots any more.
TEST(VMArgumentRowsLearnt, ReadingByIdFollowsTheTable)
{
    int32_t first = -1;
    {
        CBuiltinTable table;
        VM_ForgetArgumentRows();
        first = Variable_FindBuiltIn("argument0");
        ASSERT_GE(first, 0);
        for (int32_t id = 0; id < Variable_BuiltInCount(); ++id)
            EXPECT_EQ(VM_ArgumentSlotOfId(id), VM_ArgumentSlotOf(id, Variable_GetBuiltIn(id))) << id;
        EXPECT_EQ(VM_ArgumentSlotOfId(-1), -1);
        EXPECT_EQ(VM_ArgumentSlotOfId(Variable_BuiltInCount()), -1);
    }
    for (int32_t k = 0; k < CODE_ARGUMENT_SLOTS; ++k)
        EXPECT_EQ(VM_ArgumentSlotOfId(first + k), -1) << k;
    VM_ForgetArgumentRows();
}

std::string CaseName(const ::testing::TestParamInfo<ArgumentParam>& info)
{
    return std::string(CodePathName(std::get<0>(info.param))) + "_" + kCases[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(AllCases, VMArgumentRowsTest,
                         ::testing::Combine(::testing::Values(CodePath::Bytecode, CodePath::Tree),
                                            ::testing::Range<size_t>(0, std::size(kCases))),
                         CaseName);

}  // namespace
