#include "Code/Code_Arguments.h"

#include <gtest/gtest.h>

#include "Value/ValueTestSupport.h"

namespace {

class ArgumentSlotsTest : public ::testing::Test {
protected:
    void SetUp() override { Code_ClearArguments(); }
    void TearDown() override { Code_ClearArguments(); }
};

TEST_F(ArgumentSlotsTest, NestedCallsRestoreTheCallersSlots)
{
    CValueHolder outer(ScriptValue::String("outer"));
    CodeArgumentSave first;
    ASSERT_TRUE(Code_EnterArguments(&first, 1, outer.get()));
    {
        // The inner call passes the caller's own slot on: the copy is taken before the slots move.
        CArgumentScope inner(2, g_ArgumentSlots);
        ASSERT_TRUE(inner.Entered());
        EXPECT_EQ(g_ArgumentCount, 2);
        EXPECT_STREQ(g_ArgumentSlots[0].text, "outer");
        EXPECT_NE(g_ArgumentSlots[0].text, outer->text);  // a copy of its own
        EXPECT_EQ(g_ArgumentSlots[1].Kind(), VALUE_REAL);
        EXPECT_EQ(g_ArgumentSlots[1].real, 0.0);
        ScriptValue::Free(&g_ArgumentSlots[5]);
        g_ArgumentSlots[5] = ScriptValue::String("written inside");  // released when the call ends
    }
    EXPECT_EQ(g_ArgumentCount, 1);
    EXPECT_STREQ(g_ArgumentSlots[0].text, "outer");
    EXPECT_EQ(g_ArgumentSlots[5].Kind(), VALUE_REAL);
    Code_LeaveArguments(&first);
    EXPECT_EQ(g_ArgumentCount, 0);
    EXPECT_EQ(g_ArgumentSlots[0].Kind(), VALUE_REAL);
}

TEST_F(ArgumentSlotsTest, CountsOutsideTheSlotsAreRefused)
{
    ScriptValue values[17];
    for (ScriptValue& v : values)
        v = ScriptValue::Real(1);
    CodeArgumentSave save;
    EXPECT_FALSE(Code_EnterArguments(&save, 17, values));
    EXPECT_FALSE(Code_EnterArguments(&save, -1, values));
    EXPECT_FALSE(Code_EnterArguments(&save, 1, nullptr));
    EXPECT_EQ(g_ArgumentCount, 0);
    ASSERT_TRUE(Code_EnterArguments(&save, 16, values));
    EXPECT_EQ(g_ArgumentSlots[15].real, 1.0);
    Code_LeaveArguments(&save);
}

TEST_F(ArgumentSlotsTest, TaggedRealsReachTheSlotsUntagged)
{
    ScriptValue owner = ScriptValue::Real(3);
    owner.kind |= VALUE_TAG_MAP;
    CArgumentScope call(1, &owner);
    EXPECT_EQ(g_ArgumentSlots[0].kind, static_cast<uint32_t>(VALUE_REAL));
}

TEST_F(ArgumentSlotsTest, ClearingReleasesEveryText)
{
    for (ScriptValue& slot : g_ArgumentSlots)
        slot = ScriptValue::String("held");
    g_ArgumentCount = 16;
    Code_ClearArguments();  // leaks would show under the leak checker
    EXPECT_EQ(g_ArgumentCount, 0);
    EXPECT_EQ(g_ArgumentSlots[7].Kind(), VALUE_REAL);
}

}  // namespace
