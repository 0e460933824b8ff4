/*
 * Checks that console text is collected up to a limit, that a line which would pass the limit is
 * dropped whole, and that taking or writing the text empties it. The first two tests use a text of
 * their own with a limit of 10. The last two go through the Debug_ functions, whose text outlives
 * a single test, so they take whatever is left in it before they begin.
 */
#include "Base/Base_DebugOutput.h"

#include "Services/Debug.h"

#include <gtest/gtest.h>

#include <string>

TEST(DebugOutputText, LineThatWouldPassTheLimitIsDroppedWhole)
{
    CDebugOutputText text(10);
    text.Append("12345");
    text.Append("123456");  // 11 would pass 10
    EXPECT_EQ(text.Length(), 5u);
    text.Append("abcde");  // exactly 10 fits
    EXPECT_EQ(text.Take(), "12345abcde");
    text.Append("x");
    EXPECT_EQ(text.Take(), "x");
}

TEST(DebugOutputText, TakeEmptiesAndNullIsIgnored)
{
    CDebugOutputText text(10);
    EXPECT_EQ(text.Take(), "");
    text.Append(nullptr);
    text.Append("ab");
    EXPECT_EQ(text.Take(), "ab");
    EXPECT_EQ(text.Take(), "");
    EXPECT_EQ(text.Length(), 0u);
}

TEST(DebugOutput, HoldsAtMost32766Characters)
{
    Debug_TakeOutput();
    const std::string nearlyFull(kDebugOutputLimit - 1, 'a');
    Debug_AppendOutput(nearlyFull.c_str());
    Debug_AppendOutput("bc");  // one character too many: dropped
    Debug_AppendOutput("d");   // fills the text exactly
    Debug_AppendOutput("e");
    const std::string taken = Debug_TakeOutput();
    EXPECT_EQ(taken.size(), kDebugOutputLimit);
    EXPECT_EQ(taken, nearlyFull + "d");
    EXPECT_EQ(kDebugOutputLimit, 32766u);

    Debug_AppendOutput("after\n");
    EXPECT_EQ(Debug_TakeOutput(), "after\n");
    EXPECT_EQ(Debug_TakeOutput(), "");
}

TEST(DebugOutput, WritingTheOutputAndTheErrorEmptiesThem)
{
    Debug_TakeOutput();
    Debug_AppendOutput("line\n");
    Debug_WriteOutput(nullptr);
    EXPECT_EQ(Debug_TakeOutput(), "");

    // Nothing is compared here: the second write only has to return after the error was set to
    // null.
    Debug_SetLastError("boom");
    Debug_WriteLastError(nullptr);
    Debug_SetLastError(nullptr);
    Debug_WriteLastError(nullptr);
}
