#include "Code/Code_Error.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Code/ValueTestSupport.h"

namespace {

TEST(RuntimeErrorDeathTest, IndexingANonArrayEndsTheProcessWithTheMessage)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EXIT(
        {
            ScriptValue text = ScriptValue::String("abc");
            ScriptValue out = ScriptValue::Undefined();
            ScriptValue::GetElement(&out, &text, 3);
        },
        ::testing::ExitedWithCode(1), "trying to index variable that is not an array");
}

TEST(RuntimeError, DuringAWatchEvaluationOnlyTheWatchErrorIsRaised)
{
    g_WatchEvaluating = true;
    g_WatchError = false;
    CValueHolder real(ScriptValue::Real(4));
    CValueHolder out;
    EXPECT_TRUE(ScriptValue::GetElement(out.get(), real.get(), 7));
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(out->real, 4.0);  // the value itself, as for index -1

    g_WatchError = false;
    Error_RuntimeFatal("any %d", 1);
    EXPECT_TRUE(g_WatchError);
    g_WatchEvaluating = false;
    g_WatchError = false;
}

TEST(RuntimeError, IndexMinusOneOfANonArrayIsNoError)
{
    g_WatchError = false;
    CValueHolder text(ScriptValue::String("whole"));
    CValueHolder out;
    EXPECT_TRUE(ScriptValue::GetElement(out.get(), text.get(), -1));
    EXPECT_STREQ(out->text, "whole");
    EXPECT_FALSE(g_WatchError);
}

}  // namespace
