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

// A call of reals moves in only the slots the caller uses and gives them back on return, with
// whatever the callee wrote into the slots released: one argument into a caller using none or
// the first slot only takes a short way, every other shape the general one.
TEST_F(ArgumentSlotsTest, RealCallsGiveTheCallersSlotsBack)
{
    const struct {
        const char* name;
        int32_t callerSlots;  // texts in the caller's first slots
        int32_t count;        // reals passed
        int32_t written;      // slot the callee writes a text into
    } cases[] = {
        {"one argument, caller using none", 0, 1, 0},
        {"one argument, caller using one", 1, 1, 0},
        {"one argument, callee writing past it", 1, 1, 3},
        {"one argument, caller using three", 3, 1, 0},
        {"two arguments, caller using one", 1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Code_ClearArguments();
        for (int32_t i = 0; i < c.callerSlots; ++i) {
            g_ArgumentSlots[i] = ScriptValue::String("caller");
            Code_NoteArgumentWritten(i);
        }
        g_ArgumentCount = c.callerSlots;
        const double lastFirst[2] = {20, 10};
        CodeArgumentSave save;
        Code_MoveInReals(&save, c.count, c.count == 1 ? &lastFirst[1] : lastFirst, g_ArgumentsInUse);
        EXPECT_EQ(g_ArgumentCount, c.count);
        EXPECT_EQ(g_ArgumentSlots[0].Kind(), VALUE_REAL);
        EXPECT_EQ(g_ArgumentSlots[0].real, 10.0);
        EXPECT_EQ(g_ArgumentSlots[c.callerSlots > c.count ? c.callerSlots - 1 : 15].Kind(), VALUE_REAL);
        ScriptValue::Free(&g_ArgumentSlots[c.written]);
        g_ArgumentSlots[c.written] = ScriptValue::String("callee");
        Code_NoteArgumentWritten(c.written);
        Code_MoveOutArguments(&save, save.inUse);
        EXPECT_EQ(g_ArgumentCount, c.callerSlots);
        EXPECT_EQ(g_ArgumentsInUse, c.callerSlots);
        for (int32_t i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            if (i < c.callerSlots) {
                ASSERT_EQ(g_ArgumentSlots[i].Kind(), VALUE_STRING);
                EXPECT_STREQ(g_ArgumentSlots[i].text, "caller");
            } else {
                EXPECT_EQ(g_ArgumentSlots[i].Kind(), VALUE_REAL);  // the callee's text released
                EXPECT_EQ(g_ArgumentSlots[i].real, 0.0);
            }
        }
    }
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
