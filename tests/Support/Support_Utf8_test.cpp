/*
 * Checks decoding, encoding, counting and comparing of UTF-8 text, and the step to 16-bit units.
 * One table of byte sequences drives the decoder and the length count together, so both must agree
 * on how ill-formed bytes are split. Encoding is checked at the edges of each byte length and then
 * against the decoder for every non-zero code point. Several tests work on heap copies of exact
 * size, which lets a memory checker see a read past the end.
 */
#include "Support/Support_Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A heap copy of exactly the text and its terminating zero, so a read past the zero is caught.
std::unique_ptr<char[]> ExactCopy(const std::string& bytes)
{
    auto copy = std::make_unique<char[]>(bytes.size() + 1);
    std::memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
    return copy;
}

// codepoints and steps run in parallel, one entry for each decode, and the steps add up to the
// length of bytes.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<uint32_t> codepoints;
    std::vector<int> steps;  // bytes consumed by each decode
};

constexpr uint32_t R = kUtf8Replacement;

// A replacement takes in the lead and the continuation bytes that were valid after it, and never
// the byte that broke the sequence. F0 9F 'A' is thus one replacement of 2 bytes, then 'A'. 0x90
// can't follow 0xF4, so F4 90 80 80 breaks up into four replacements of 1 byte each.
const DecodeCase kDecodeCases[] = {
    {"ascii", "Ab", {'A', 'b'}, {1, 1}},
    {"two bytes", "\xC3\xA9", {0xE9}, {2}},
    {"three bytes", "\xE2\x82\xAC!", {0x20AC, '!'}, {3, 1}},
    {"largest 16-bit", "\xEF\xBF\xBF", {0xFFFF}, {3}},
    {"four bytes above U+FFFF", "\xF0\x9F\x98\x80x", {0x1F600, 'x'}, {4, 1}},
    {"largest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}, {4}},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, {1, 1, 1, 1}},
    {"encoded surrogate", "\xED\xA0\x80", {R, R, R}, {1, 1, 1}},
    {"two-byte lead at the end", "\xC3", {R}, {1}},
    {"three-byte cut by the end", "\xE2\x82", {R}, {2}},
    {"four-byte cut by the end", "\xF0\x9F\x98", {R}, {3}},
    {"three-byte cut by ascii",
     "\xE2"
     "A",
     {R, 'A'},
     {1, 1}},
    {"stray continuation",
     "\x80"
     "a",
     {R, 'a'},
     {1, 1}},
    {"byte 0xFF",
     "\xFF"
     "a",
     {R, 'a'},
     {1, 1}},
    {"overlong two bytes",
     "\xC0\x80"
     "a",
     {R, R, 'a'},
     {1, 1, 1}},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}, {1, 1, 1}},
    {"four-byte cut by ascii",
     "\xF0\x9F"
     "A",
     {R, 'A'},
     {2, 1}},
};

}  // namespace

TEST(Utf8, DecodesStepsAndCountsEveryCase)
{
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        auto text = ExactCopy(c.bytes);
        const char* cursor = text.get();
        for (size_t i = 0; i < c.codepoints.size(); ++i) {
            const char* before = cursor;
            EXPECT_EQ(Utf8NextCodepoint(&cursor), c.codepoints[i]) << "code point " << i;
            EXPECT_EQ(cursor - before, c.steps[i]) << "code point " << i;
        }
        // All bytes are used up, with the cursor on the zero and not past it. The length counts
        // replacements like any other code point.
        EXPECT_EQ(*cursor, 0);
        EXPECT_EQ(Utf8Length(text.get()), static_cast<int32_t>(c.codepoints.size()));
    }
}

TEST(Utf8, StaysAtTheTerminatingZero)
{
    auto text = ExactCopy("");
    const char* cursor = text.get();
    // Asked twice, because a decoder that stepped over the zero would show it only in the second
    // call. Staying put lets a loop end on the answer 0.
    EXPECT_EQ(Utf8NextCodepoint(&cursor), 0u);
    EXPECT_EQ(Utf8NextCodepoint(&cursor), 0u);
    EXPECT_EQ(cursor, text.get());
    EXPECT_EQ(Utf8Length(nullptr), 0);
    const char* none = nullptr;
    EXPECT_EQ(Utf8NextCodepoint(&none), 0u);
}

TEST(Utf8, PutWritesEveryCodePointInOneToFourBytes)
{
    struct PutCase {
        uint32_t codepoint;
        std::string bytes;
    };
    // The rows sit on both sides of each change in length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
    // and 0x10000.
    const PutCase cases[] = {
        {'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "\xEF\xBF\xBD"},  // no code point: U+FFFD
        {0xD800, "\xEF\xBF\xBD"},    // a surrogate is no character
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const PutCase& c : cases) {
        char buffer[8] = {};
        char* cursor = buffer;
        Utf8PutCodepoint(&cursor, c.codepoint);
        // The text runs from the start of the buffer to the moved cursor, so this checks the
        // advance as well as the bytes.
        EXPECT_EQ(std::string(buffer, cursor), c.bytes) << std::hex << c.codepoint;
    }
}

TEST(Utf8, EveryNonZeroCodePointRoundTrips)
{
    // Starts at 1 because the decoder does not move past a zero, so the cursors could not meet.
    for (uint32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // The extra byte stays zero and ends the text behind the longest encoding.
        char buffer[kUtf8MaxPutBytes + 1] = {};
        char* end = buffer;
        Utf8PutCodepoint(&end, c);
        const char* cursor = buffer;
        // ASSERT stops at the first failure; EXPECT could report over a million.
        ASSERT_EQ(Utf8NextCodepoint(&cursor), c);
        ASSERT_EQ(cursor, end);
    }
}

TEST(Utf8, CompareAnswersTheFirstCodePointDifference)
{
    struct Case {
        const char* a;
        const char* b;
        int32_t n;  // -1: Utf8Compare, else Utf8CompareN
        // The exact difference, not just its sign. A text that ends first counts as code point 0
        // there, so "ab" against "abc" gives 0 - 'c', and a null text compares like an empty one.
        int32_t expected;
    };
    const Case cases[] = {
        {"abc", "abc", -1, 0},
        {"abc", "abd", -1, 'c' - 'd'},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA0", -1, 0xE9 - 0xE0},  // compared as code points, not bytes
        {"ab", "abc", -1, -'c'},                                      // the end of a is code point 0
        {"abc", "ab", -1, 'c'},
        {nullptr, "", -1, 0},
        {"", nullptr, -1, 0},
        {nullptr, "a", -1, -'a'},
        {"abX", "abY", 2, 0},  // only the first two code points
        {"abX", "abY", 3, 'X' - 'Y'},
        {"\xE2\x82\xACx", "\xE2\x82\xACy", 1, 0},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1, -1},  // 4-byte characters whole
        {"a", "a", 5, 0},  // n beyond both ends
        {"a", "b", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a != nullptr ? c.a : "(null)") + " vs " + (c.b != nullptr ? c.b : "(null)"));
        EXPECT_EQ(c.n < 0 ? Utf8Compare(c.a, c.b) : Utf8CompareN(c.a, c.b, c.n), c.expected);
    }
}

TEST(Utf8, CompareNeverReadsPastTheZero)
{
    auto a = ExactCopy("ab\xE2\x82");  // a cut sequence at the very end
    auto b = ExactCopy("ab");
    // The cut sequence decodes to U+FFFD, which is compared with the zero that ends b, hence a
    // positive answer. With n = 2 the comparison stops before it.
    EXPECT_GT(Utf8Compare(a.get(), b.get()), 0);
    EXPECT_EQ(Utf8CompareN(a.get(), b.get(), 2), 0);
}

TEST(Utf8, SixteenBitTextsTakeU_FFFDForCodePointsTheyCannotHold)
{
    EXPECT_EQ(Utf8_To16('A'), u'A');
    EXPECT_EQ(Utf8_To16(0xFFFF), u'\xFFFF');
    // The answer is a single unit with no room for a surrogate pair, so a code point above 0xFFFF
    // is replaced, not split.
    EXPECT_EQ(Utf8_To16(0x1F600), u'\xFFFD');
}

TEST(Utf16, LengthCountsUnitsUpToTheZero)
{
    EXPECT_EQ(Utf16Length(u"abc"), 3u);
    EXPECT_EQ(Utf16Length(u"\U0001F600"), 2u);  // a surrogate pair is two units
    EXPECT_EQ(Utf16Length(u""), 0u);
    EXPECT_EQ(Utf16Length(nullptr), 0u);
}
