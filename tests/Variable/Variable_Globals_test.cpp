/*
 * Checks the global variables and the flags that tell which of them were declared.
 * Variable_AddGlobal creates the variable and sets its flag, while Variable_SetGlobal just stores
 * a value, so a global can be readable and still not count as existing. Both parts are
 * process-wide, so the fixture starts them over with Variable_CreateGlobals before and after each
 * test.
 */
#include "Variable/Variable_Main.h"

#include <gtest/gtest.h>

#include "Variable/VariableTestSupport.h"

namespace {

// Fresh globals for each test.
class VariableGlobalsTest : public VariableOptionsTest {
protected:
    void SetUp() override
    {
        VariableOptionsTest::SetUp();
        Variable_CreateGlobals();
    }
    void TearDown() override
    {
        Variable_CreateGlobals();
        VariableOptionsTest::TearDown();
    }
};

TEST_F(VariableGlobalsTest, AddGlobalGrowsTheFlagsByThousands)
{
    // The name table must have given out id 112345.
    while (Code_Variable_Count() <= 12345)
        Code_Variable_FindOrAdd(nullptr);
    // Fresh flags cover ids 100000 to 109999, so this id lies past their end and reads as
    // undeclared.
    EXPECT_EQ(Variable_GlobalFlagCount(), 10000);
    EXPECT_FALSE(Variable_GlobalExists(112345));

    VariableNode* node = Variable_AddGlobal(112345);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->id, 112345);
    // The id's offset of 12345 needs 12346 flags, rounded up to the next thousand.
    EXPECT_EQ(Variable_GlobalFlagCount(), 13000);
    EXPECT_TRUE(Variable_GlobalExists(112345));
    EXPECT_FALSE(Variable_GlobalExists(112344));
    // 113000 is the first id past the 13000 flags.
    EXPECT_FALSE(Variable_GlobalExists(112999 + 1));
    // The declaration creates the variable as real 0; a second one finds the same node.
    EXPECT_TRUE(Variable_Globals()->Exists(112345));
    EXPECT_EQ(node->value.real, 0.0);
    EXPECT_EQ(Variable_AddGlobal(112345), node);
    EXPECT_EQ(Variable_GlobalFlagCount(), 13000);
}

TEST_F(VariableGlobalsTest, AddGlobalRefusesIdsTheNameTableDidNotGive)
{
    // Ids are given out in sequence, so this is the first one not given out yet.
    const int32_t past = USER_VARIABLE_FIRST_ID + Code_Variable_Count();
    for (int32_t id : {0, 99999, past, 0x7FFFFFFF}) {
        EXPECT_EQ(Variable_AddGlobal(id), nullptr) << id;
        EXPECT_FALSE(Variable_GlobalExists(id)) << id;
    }
    // Refused ids neither grew the flags nor left a node, so the id has to be checked before
    // anything changes.
    EXPECT_EQ(Variable_GlobalFlagCount(), 10000);
    EXPECT_EQ(Variable_Globals()->Count(), 0);
}

TEST_F(VariableGlobalsTest, PlainWritesLeaveTheFlagAlone)
{
    const int32_t id = FreshVariableId("plain");
    const ScriptValue value = ScriptValue::Real(8);
    Variable_SetGlobal(id, -1, &value);
    EXPECT_FALSE(Variable_GlobalExists(id));
    ScriptValue out = ScriptValue::Undefined();
    EXPECT_TRUE(Variable_GetGlobal(id, -1, &out));
    EXPECT_EQ(out.real, 8.0);

    Variable_CreateGlobals();  // a new game: nothing left
    EXPECT_FALSE(Variable_Globals()->Exists(id));
    // With the option on, a missing variable answers false, which tells it from one that holds 0.
    g_GameOptions.reportUnsetVariables = 1;
    EXPECT_FALSE(Variable_GetGlobal(id, -1, &out));
}

}  // namespace
