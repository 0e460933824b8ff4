// The one bound on joined and repeated texts: exactly the bound is built, a byte more is refused
// before anything is allocated, sums and products that would wrap are refused, and the text join
// of compiled code turns a refusal into its run-time error.
#include "Value/Code_ValueJoin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Code/Code_Error.h"
#include "Value/Code_Value.h"
#include "VM/VM_Compiled.h"
#include "Platform/MemoryManager.h"

namespace {

// Fatal run-time errors raise the watch flag instead of ending the game, for one test.
class CWatchScope {
public:
    CWatchScope()
    {
        g_WatchEvaluating = true;
        g_WatchError = false;
    }
    ~CWatchScope()
    {
        g_WatchEvaluating = false;
        g_WatchError = false;
    }
    CWatchScope(const CWatchScope&) = delete;
    CWatchScope& operator=(const CWatchScope&) = delete;
};

TEST(ValueJoin, TheBoundHoldsAtItsEdgeAndAgainstWrapping)
{
    const struct {
        uint64_t left;
        uint64_t right;
        bool fits;
    } joins[] = {{0, 0, true},
                 {VALUE_TEXT_LIMIT, 0, true},
                 {VALUE_TEXT_LIMIT - 1, 1, true},
                 {VALUE_TEXT_LIMIT, 1, false},
                 {0, VALUE_TEXT_LIMIT + 1, false},
                 {UINT64_MAX, 2, false},  // the sum would wrap to 1
                 {2, UINT64_MAX, false}};
    for (const auto& c : joins)
        EXPECT_EQ(Value_JoinFits(c.left, c.right), c.fits) << c.left << " + " << c.right;
    EXPECT_TRUE(Value_TextFits(VALUE_TEXT_LIMIT));
    EXPECT_FALSE(Value_TextFits(VALUE_TEXT_LIMIT + 1));

    // Repeats whose product would pass the bound or wrap are refused; a count of 0 is "".
    const std::string piece(1024, 'r');
    EXPECT_EQ(Value_RepeatText(piece.data(), piece.size(), VALUE_TEXT_LIMIT / 1024 + 1), nullptr);
    EXPECT_EQ(Value_RepeatText(piece.data(), piece.size(), UINT64_MAX / 512), nullptr);
    char* none = Value_RepeatText(piece.data(), piece.size(), 0);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
    MEM_FREE(none);
    char* three = Value_RepeatText("ab", 2, 3);
    EXPECT_STREQ(three, "ababab");
    MEM_FREE(three);
}

TEST(ValueJoin, ATextOfExactlyTheBoundIsBuiltAndOneByteMoreIsNot)
{
    const std::string half(VALUE_TEXT_LIMIT / 2, 'h');
    char* whole = Value_JoinTexts(half.data(), half.size(), half.data(), half.size());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::strlen(whole), VALUE_TEXT_LIMIT);
    MEM_FREE(whole);
    const std::string longer(half.size() + 1, 'l');
    EXPECT_EQ(Value_JoinTexts(half.data(), half.size(), longer.data(), longer.size()), nullptr);
    char* joined = Value_JoinTexts(nullptr, 0, "cd", 2);
    EXPECT_STREQ(joined, "cd");
    MEM_FREE(joined);
}

// Compiled code joins through the same bound: a refusal is its run-time error (caught here through
// the watch flag) and no text.
TEST(ValueJoin, CompiledCodeRefusesATooLongJoinWithItsError)
{
    const std::string half(VALUE_TEXT_LIMIT / 2 + 1, 'c');
    CWatchScope watch;
    EXPECT_EQ(VM_StrConcat(half.c_str(), half.c_str()), nullptr);
    EXPECT_TRUE(g_WatchError);
    g_WatchError = false;
    char* fits = VM_StrConcat(half.c_str(), "");
    EXPECT_FALSE(g_WatchError);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(std::strlen(fits), half.size());
    MEM_FREE(fits);
}

}  // namespace
