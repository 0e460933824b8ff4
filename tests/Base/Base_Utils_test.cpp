/*
 * Checks the string and number helpers: trimming into a StringHolder, finding a substring and
 * truncating a real to 32 bits. VCL_Trim returns the holder's own block, so its result lives only
 * as long as the holder keeps that block.
 */
#include "Base/Base_Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Platform/MemoryManager.h"

namespace {

struct TrimCase {
    const char* text;
    const char* expected;
};

TEST(VCLTrim, StripsBlanksAndControlBytesButKeepsUtf8)
{
    // Bytes up to the blank are cut at both ends, and those from 0x80 up stay, so a comparison on
    // signed char would break the UTF-8 cases. The literal after \x01 is split because the hex
    // escape would otherwise take in "abc" as digits.
    const TrimCase cases[] = {
        {"  abc  ", "abc"},
        {"\t\r\n\x01"
         "abc\x1f ",
         "abc"},
        {" a b ", "a b"},
        {"", ""},
        {" \t\n ", ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // starts and ends with a 2-byte character
        {" \xE2\x82\xAC 5 \xE2\x82\xAC ", "\xE2\x82\xAC 5 \xE2\x82\xAC"},
        {"\xA0x\xA0", "\xA0x\xA0"},  // stray high bytes are not blanks either
    };
    for (const TrimCase& c : cases) {
        StringHolder holder;
        const char* result = VCL_Trim(holder, c.text);
        ASSERT_NE(result, nullptr) << c.text;
        EXPECT_STREQ(result, c.expected) << c.text;
        EXPECT_EQ(result, holder.Get());
    }
}

TEST(VCLTrim, NullTextClearsHolder)
{
    StringHolder holder;
    VCL_Trim(holder, "x");
    EXPECT_EQ(VCL_Trim(holder, nullptr), nullptr);
    EXPECT_EQ(holder.Get(), nullptr);
}

TEST(VCLTrim, ReusesLargeBlockAndAcceptsItsOwnText)
{
    StringHolder holder;
    VCL_Trim(holder, "    a long enough text    ");
    const char* block = holder.Get();

    // Trimming the holder's own text in place, then a shorter text: same block both times.
    EXPECT_STREQ(VCL_Trim(holder, block), "a long enough text");
    EXPECT_EQ(holder.Get(), block);
    EXPECT_STREQ(VCL_Trim(holder, " b "), "b");
    EXPECT_EQ(holder.Get(), block);

    // A longer text than the block holds takes a new block (the old one goes back, ASan checks).
    std::string longer(200, 'z');
    EXPECT_STREQ(VCL_Trim(holder, longer.c_str()), longer.c_str());
    // The block must also hold the terminator, so at least 201 bytes here.
    EXPECT_GE(MemoryManager::GetSize(holder.Get()), longer.size() + 1);
}

TEST(VCLTrim, MovedHolderOwnsTheBlock)
{
    StringHolder first;
    VCL_Trim(first, " moved ");
    StringHolder second(std::move(first));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_STREQ(second.Get(), "moved");
    StringHolder third;
    VCL_Trim(third, "old");
    // The target already holds "old", so this covers a move over existing text, not just into an
    // empty holder.
    third = std::move(second);
    EXPECT_STREQ(third.Get(), "moved");
}

TEST(VCLPos, FindsFirstOccurrence)
{
    // Positions count from 1, which leaves 0 for not found and for empty or null arguments. "bc"
    // occurs in "abcbc" at 2 and 4, and the first one wins.
    struct {
        const char* sub;
        const char* text;
        int expected;
    } const cases[] = {
        {"b", "abc", 2},    {"x", "abc", 0}, {"a", "abc", 1}, {"c", "abc", 3},     {"bc", "abcbc", 2},
        {"abcd", "abc", 0}, {"", "abc", 0},  {"a", "", 0},    {nullptr, "abc", 0}, {"a", nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VCL_Pos(c.sub, c.text), c.expected)
            << (c.sub ? c.sub : "(null)") << " in " << (c.text ? c.text : "(null)");
    }
}

TEST(VCLTruncate, TowardZeroAndDefinedOutsideRange)
{
    // The range is judged after the fraction is dropped: 2147483647.9 still fits as INT32_MAX,
    // while 2147483648.0 gives INT32_MIN. Even positive infinity gives the lowest value, so a
    // caller can't tell the sign of an overflow from the result.
    struct {
        double x;
        int32_t expected;
    } const cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {2147483647.9, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e300, INT32_MIN},
        {INFINITY, INT32_MIN},
        {NAN, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VCL_Truncate(c.x), c.expected) << c.x;
}

}  // namespace
