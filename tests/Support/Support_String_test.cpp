/*
 * Checks how texts are joined, rewritten in place and converted between UTF-8 and 16-bit form. The
 * joining tests pass the last returned block back in as the destination, so one block lives
 * through a test until its guard frees it. The conversion tests run in both directions and expect
 * U+FFFD wherever the input is ill-formed. Tables of input and expected output carry the edge
 * cases.
 */
#include "Support/Support_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/MemoryManager.h"

namespace {

// Frees a concatenation result at the end of a test.
struct BlockGuard {
    char* block = nullptr;
    ~BlockGuard() { MEM_FREE(block); }
};

TEST(StringConcat, SkipsNullAndEmptyTexts)
{
    BlockGuard g;
    g.block = String_Concat(nullptr, "ab", nullptr, "", "cd");
    EXPECT_STREQ(g.block, "abcd");
    EXPECT_TRUE(MemoryManager::IsOurs(g.block));

    g.block = String_Concat(g.block, "1", "2", "3", "4", "5", "6", "7", "8", "9", "10");
    EXPECT_STREQ(g.block, "12345678910");
}

TEST(StringConcat, NothingToJoinLeavesBlockAlone)
{
    BlockGuard g;
    g.block = String_Concat(nullptr, "keep");
    // The null result is compared but not stored: g.block still owns "keep", and overwriting it
    // would lose the only pointer the guard can free.
    EXPECT_EQ(String_Concat(g.block, nullptr, "", nullptr), nullptr);
    EXPECT_STREQ(g.block, "keep");
    EXPECT_EQ(String_Concat(nullptr, ""), nullptr);
}

TEST(StringConcat, TextsMayBeTheBlockWhileItMoves)
{
    BlockGuard g;
    g.block = String_Concat(nullptr, "hello");
    // The block grows (and may move) while it is both the destination and two of the sources.
    g.block = String_Concat(g.block, g.block, ", ", g.block, std::string(100, '!').c_str());
    // 5 + 2 + 5 + 100 = 112 characters, far beyond the first 5, so both copies of "hello" must
    // come from the old contents although the block grows.
    EXPECT_EQ(std::string(g.block), "hello, hello" + std::string(100, '!'));

    // A text inside the block, placed after the block's own start is overwritten.
    g.block = String_Concat(g.block, "<", g.block + 7, ">");
    // Index 7 is the start of the second "hello": that tail slides down to index 1 while "<" lands
    // on index 0.
    EXPECT_EQ(std::string(g.block), "<hello" + std::string(100, '!') + ">");
}

TEST(StringConcat, BlockNeverShrinks)
{
    BlockGuard g;
    g.block = String_Concat(nullptr, std::string(64, 'x').c_str());
    size_t size = MemoryManager::GetSize(g.block);
    char* before = g.block;
    g.block = String_Concat(g.block, "short");
    EXPECT_STREQ(g.block, "short");
    EXPECT_EQ(g.block, before);
    EXPECT_EQ(MemoryManager::GetSize(g.block), size);
}

TEST(StringHashToNewline, RewritesInPlace)
{
    // A backslash escapes only a # right after it. In \\# the first backslash stays and the second
    // goes, which leaves \# and a count of 2. The count is of characters, not bytes: the row with
    // a two-byte and a four-byte character leaves 7 bytes and counts 3.
    struct {
        const char* text;
        const char* expected;
        int count;
    } const cases[] = {
        {"a#b", "a\rb", 3},
        {"a\\#b", "a#b", 3},
        {"##", "\r\r", 2},
        {"\\#", "#", 1},
        {"\\\\#", "\\#", 2},
        {"a\\##", "a#\r", 3},
        {"#\\", "\r\\", 2},
        {"", "", 0},
        {"\xC3\xA9#\xF0\x9F\x98\x80", "\xC3\xA9\r\xF0\x9F\x98\x80", 3},
        {"\xFF#\xE2\x82", "\xFF\r\xE2\x82", 3},  // ill-formed bytes kept, never widened
    };
    for (const auto& c : cases) {
        std::string buffer = c.text;
        EXPECT_EQ(String_HashToNewline(buffer.data()), c.count) << c.text;
        EXPECT_STREQ(buffer.c_str(), c.expected) << c.text;
    }
    EXPECT_EQ(String_HashToNewline(nullptr), 0);
}

TEST(StringWide, ConvertsUtf8AndSurrogatePairs)
{
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xF4\x8F\xBF\xBF";  // a é € U+1D11E U+10FFFF
    // U+1D11E less 0x10000 is 0xD11E; its upper ten bits, 0x34, give 0xD834 and its lower ten,
    // 0x11E, give 0xDD1E.
    std::u16string expected = {u'a', 0x00E9, 0x20AC, 0xD834, 0xDD1E, 0xDBFF, 0xDFFF};
    EXPECT_EQ(String_ToWide(text), expected);
    EXPECT_EQ(String_FromWide(expected.c_str()), text);
    EXPECT_EQ(String_ToWide(static_cast<const char*>(nullptr)), u"");
    EXPECT_EQ(String_FromWide(static_cast<const char16_t*>(nullptr)), "");
}

TEST(StringWide, EveryScalarValueRoundTrips)
{
    std::u16string wide;
    size_t utf8Length = 0;
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // A surrogate standing alone would come back as U+FFFD and spoil the round trip.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (cp < 0x10000) {
            wide += static_cast<char16_t>(cp);
        } else {
            wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        utf8Length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    std::string utf8 = String_FromWide(wide);
    EXPECT_EQ(utf8.size(), utf8Length);
    EXPECT_EQ(String_ToWide(utf8), wide);
}

TEST(StringWide, IllFormedUtf8BecomesReplacementCharacters)
{
    const std::u16string R(1, 0xFFFD);
    // A sequence cut short gives one replacement for all its bytes that were valid so far. Where
    // the second byte can't follow the lead, as 0x80 after 0xE0, the lead is replaced alone and
    // each byte after it in turn.
    struct {
        const char* text;
        std::u16string expected;
    } const cases[] = {
        {"\xFF", R},
        {"a\x80"
         "b",
         u"a" + R + u"b"},
        {"\xC3", R},      // cut two-byte character
        {"\xE2\x82", R},  // cut three-byte character: one replacement
        {"\xE2\x82x", R + u"x"},
        {"\xC0\xAF", R + R},                  // overlong "/"
        {"\xE0\x80\xAF", R + R + R},          // overlong
        {"\xED\xA0\x80", R + R + R},          // encoded surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
        {"\xF0\x9F\x98", R},                  // cut four-byte character
    };
    for (const auto& c : cases)
        EXPECT_EQ(String_ToWide(c.text), c.expected) << c.text;
}

TEST(StringWide, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::string R = "\xEF\xBF\xBD";
    EXPECT_EQ(String_FromWide(std::u16string{0xD800, u'a'}), R + "a");
    EXPECT_EQ(String_FromWide(std::u16string{0xDC00, 0xD800}), R + R);
    EXPECT_EQ(String_FromWide(std::u16string{u'x', 0xDBFF}), "x" + R);
}

TEST(UtilIsPowerOfTwo, SingleBitOnly)
{
    // Zero needs its own row: n & (n - 1) is 0 for it too, though it has no bit set.
    struct {
        uint32_t n;
        bool expected;
    } const cases[] = {{0, false}, {1, true},  {2, true},           {3, false},
                       {6, false}, {64, true}, {0x80000000u, true}, {0xFFFFFFFFu, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Util_IsPowerOfTwo(c.n), c.expected) << c.n;
}

}  // namespace
