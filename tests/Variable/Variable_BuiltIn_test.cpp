/*
 * Checks the table of built-in variables: a row's id is its place in the order of registration,
 * names are matched exactly, and a row without a setter is read-only. It also covers the table's
 * limit, the dump of its names to a file, and the name table for user variables, which answers a
 * built-in name with its row id. The table is shared by the whole process, so the fixture clears
 * it around each test and ids start at 0.
 */
#include "Variable/Variable_BuiltIn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Value/Code_Value.h"
#include "Code/Code_Variable.h"
#include "Variable/Variable_Main.h"

namespace {

// Serves as a getter that is not null; the tests here compare its address but read no value
// through it.
bool GetSeven(CGameInstance*, int32_t, ScriptValue* out)
{
    *out = ScriptValue::Real(7);
    return true;
}

// Its presence is what makes a row writable: canSet is 1 with it and 0 with null.
bool SetAny(CGameInstance*, int32_t, const ScriptValue*)
{
    return true;
}

// Each test starts and ends with an empty table.
class BuiltinTableTest : public ::testing::Test {
protected:
    void SetUp() override { Variable_ClearBuiltIns(); }
    void TearDown() override { Variable_ClearBuiltIns(); }
};

TEST_F(BuiltinTableTest, RowsAreNumberedInRegistrationOrderAndFoundExactly)
{
    EXPECT_EQ(Variable_AddBuiltIn("x", GetSeven, SetAny), 0);
    EXPECT_EQ(Variable_AddBuiltIn("background_color", GetSeven, SetAny), 1);
    EXPECT_EQ(Variable_AddBuiltIn("background_colour", GetSeven, SetAny), 2);
    EXPECT_EQ(Variable_AddBuiltIn("room_width", GetSeven, nullptr), 3);
    // A row without a name still takes an id, but it can't be found by name, and its name reads as
    // the placeholder text.
    EXPECT_EQ(Variable_AddBuiltIn(nullptr, GetSeven, nullptr), 4);
    EXPECT_EQ(Variable_BuiltInCount(), 5);

    EXPECT_EQ(Variable_FindBuiltIn("x"), 0);
    EXPECT_EQ(Variable_FindBuiltIn("X"), -1);
    EXPECT_EQ(Variable_FindBuiltIn(nullptr), -1);
    EXPECT_EQ(Variable_FindBuiltIn("background_colour"), 2);
    // Two spellings are two rows that share one getter, not one row with two names.
    EXPECT_EQ(Variable_GetBuiltIn(2)->getter, Variable_GetBuiltIn(1)->getter);
    EXPECT_EQ(Variable_GetBuiltIn(1)->canSet, 1);
    EXPECT_EQ(Variable_GetBuiltIn(3)->canSet, 0);

    EXPECT_STREQ(Variable_GetBuiltInName(3), "room_width");
    // Id 4 is the nameless row and 5 the first id past the filled ones. Callers get a printable
    // text for each of these, never null.
    for (int32_t id : {-1, 4, 5, 499, 99999})
        EXPECT_STREQ(Variable_GetBuiltInName(id), "<unknown built-in variable>") << id;
    EXPECT_EQ(Variable_GetBuiltIn(5), nullptr);
    EXPECT_EQ(Variable_GetBuiltIn(-1), nullptr);
}

TEST_F(BuiltinTableTest, TheFiveHundredFirstRegistrationIsRefused)
{
    for (int32_t i = 0; i < BUILTIN_VARIABLE_MAX; ++i)
        ASSERT_EQ(Variable_AddBuiltIn(("v" + std::to_string(i)).c_str(), GetSeven, nullptr), i);
    // The refusal is reported on standard output, so the text is caught there.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Variable_AddBuiltIn("one_too_many", GetSeven, SetAny), -1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("INTERNAL ERROR: Adding too many variables"), std::string::npos);
    EXPECT_EQ(Variable_BuiltInCount(), BUILTIN_VARIABLE_MAX);
    // The last row that fits has id 499, and the refused one has not overwritten it.
    EXPECT_STREQ(Variable_GetBuiltInName(499), "v499");
    EXPECT_EQ(Variable_FindBuiltIn("one_too_many"), -1);
}

TEST_F(BuiltinTableTest, DumpMarksReadOnlyRows)
{
    Variable_AddBuiltIn("x", GetSeven, SetAny);
    Variable_AddBuiltIn("room_width", GetSeven, nullptr);
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/cx_vnames_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/vnames.txt";
    ASSERT_TRUE(Variable_DumpNames(path.c_str()));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // One name a line in the order of ids, with a star after a name that has no setter.
    EXPECT_EQ(text.str(), "x\nroom_width*\n");
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
    EXPECT_FALSE(Variable_DumpNames("/nonexistent_folder_cx/vnames.txt"));
}

TEST_F(BuiltinTableTest, BuiltinNamesTakeTheirRowIdAndAddNoUserName)
{
    Variable_AddBuiltIn("speed", GetSeven, SetAny);
    // Taken after the row is added, so an equal count later shows that the lookup itself added no
    // user name.
    const int32_t before = Code_Variable_Count();
    EXPECT_EQ(Code_Variable_GetId("speed"), 0);
    EXPECT_EQ(Code_Variable_Count(), before);
    EXPECT_STREQ(Code_Variable_GetName(0), "speed");
    EXPECT_GE(Code_Variable_GetId("Speed"), USER_VARIABLE_FIRST_ID);  // names are case-sensitive
}

TEST_F(BuiltinTableTest, FreeEmptiesTheTable)
{
    Variable_AddBuiltIn("x", GetSeven, SetAny);
    Variable_Free();
    EXPECT_EQ(Variable_BuiltInCount(), 0);
    EXPECT_EQ(Variable_FindBuiltIn("x"), -1);
    // The flags of the globals are empty after Variable_Free as well, not just the table;
    // Variable_CreateGlobals sets them up again.
    EXPECT_EQ(Variable_GlobalFlagCount(), 0);
}

}  // namespace
