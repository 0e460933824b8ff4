/*
 * Runs the string builtins by name over tables of arguments, and at the end calls the text helpers
 * directly. A table row goes through CheckTexts or CheckNumbers, which compare the result and
 * insist that neither an error nor a fatal error was left behind. Cases that must report something
 * therefore stand in tests of their own and take the error themselves. Text is UTF-8: positions
 * count code points from 1, except in the builtins with byte in their name, which count bytes. A
 * wrong kind of argument mostly gives an empty result and no error.
 */
#include "Function/Function_String.h"
#include "Function/Function_StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/FunctionTestSupport.h"

namespace {

// h, e with acute accent, l, l, o: 5 code points in 6 bytes.
constexpr const char* kHello = "h\xC3\xA9llo";

struct TextCase {
    const char* name;
    std::vector<ScriptValue> args;
    std::string expected;
};

struct NumberResultCase {
    const char* name;
    std::vector<ScriptValue> args;
    double expected;
};

class StringBuiltins : public FunctionTest {
protected:
    // The arguments are moved into the call, which uses the table up, so each table can be run
    // only once.
    void CheckTexts(std::vector<TextCase>& cases)
    {
        for (TextCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " -> " + c.expected);
            EXPECT_EQ(Text(c.name, std::move(c.args)), c.expected);
            // Taking the error inside the loop ties a message to its own row and keeps it from
            // failing the next one.
            EXPECT_EQ(TakeError(), "");
            EXPECT_FALSE(TakeFatal());
        }
    }
    void CheckNumbers(std::vector<NumberResultCase>& cases)
    {
        for (NumberResultCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " -> " + std::to_string(c.expected));
            // The comparison is exact. That is fine for the values in the tables, which are whole
            // numbers or, like 5.5, exact in binary.
            EXPECT_EQ(Real(c.name, std::move(c.args)), c.expected);
            EXPECT_EQ(TakeError(), "");
            EXPECT_FALSE(TakeFatal());
        }
    }
};

TEST_F(StringBuiltins, LengthsSearchAndCounts)
{
    std::vector<NumberResultCase> cases;
    cases.push_back({"string_length", {S(kHello)}, 5});
    cases.push_back({"string_length", {S("")}, 0});
    cases.push_back({"string_length", {R(12345)}, 0});  // not a string: a missing text
    cases.push_back({"string_byte_length", {S(kHello)}, 6});
    cases.push_back({"string_byte_length", {R(1)}, 0});
    cases.push_back({"string_pos", {S("l"), S(kHello)}, 3});  // code points, from 1
    cases.push_back({"string_pos", {S("lo"), S(kHello)}, 4});
    cases.push_back({"string_pos", {S("\xC3\xA9"), S(kHello)}, 2});
    cases.push_back({"string_pos", {S("z"), S("abc")}, 0});
    // An empty search text is never found, and neither is one that is longer than the text, as the
    // row with "abcd" shows. Both answer 0, the value for not found.
    cases.push_back({"string_pos", {S(""), S("abc")}, 0});
    cases.push_back({"string_pos", {S("a"), S("")}, 0});
    cases.push_back({"string_pos", {S("abcd"), S("abc")}, 0});
    // The search moves on by one character after a hit, so "aa" is found at 1, 2 and 3. Replacing
    // works differently and goes on after the whole match.
    cases.push_back({"string_count", {S("aa"), S("aaaa")}, 3});  // overlapping occurrences count
    cases.push_back({"string_count", {S("l"), S(kHello)}, 2});
    cases.push_back({"string_count", {S(""), S("abc")}, 0});
    cases.push_back({"string_count", {S("a"), R(1)}, 0});
    // Three bytes are decoded into one number: 2 * 4096 + 2 * 64 + 44 = 8364. Only the first
    // character counts, so the "!" in the next row has no effect.
    cases.push_back({"ord", {S("\xE2\x82\xAC")}, 8364});
    cases.push_back({"ord", {S("\xF0\x9F\x98\x80!")}, 128512});
    // The literal is split before the b because a hex escape takes every hex digit that follows,
    // and b is one.
    cases.push_back({"string_length", {S("a\xF0\x9F\x98\x80" "b")}, 3});  // a 4-byte character counts once
    cases.push_back({"ord", {S("A")}, 65});
    cases.push_back({"ord", {S("")}, 0});
    cases.push_back({"ord", {R(65)}, 0});
    CheckNumbers(cases);
}

TEST_F(StringBuiltins, CopyCharAtDeleteAndInsert)
{
    std::vector<TextCase> cases;
    cases.push_back({"string_char_at", {S(kHello), R(2)}, "\xC3\xA9"});
    cases.push_back({"string_char_at", {S(kHello), R(0)}, "h"});           // below 1 counts as 1
    cases.push_back({"string_char_at", {S(kHello), R(2.5)}, "\xC3\xA9"});  // 2.5 rounds to 2
    // The text has 5 code points in 6 bytes, so position 6 is past the end. Counting bytes would
    // wrongly find the last "o" here.
    cases.push_back({"string_char_at", {S(kHello), R(6)}, ""});
    cases.push_back({"string_char_at", {R(5), R(1)}, ""});
    cases.push_back({"string_char_at", {S("abc"), S("1")}, ""});
    cases.push_back({"string_copy", {S(kHello), R(2), R(3)}, "\xC3\xA9ll"});
    cases.push_back({"string_copy", {S("abc"), R(4), R(1)}, ""});  // just past the end: no error
    // The start is raised from 0 to 1 while the count stays 2, so the result is "ab" and not "a".
    cases.push_back({"string_copy", {S("abc"), R(0), R(2)}, "ab"});
    cases.push_back({"string_copy", {S("abc"), R(1), R(2)}, "ab"});
    // 2.5 goes to the even 2 and gives "b". Rounding halves up would give "c".
    cases.push_back({"string_copy", {S("abcd"), R(2.5), R(1)}, "b"});
    cases.push_back({"string_copy", {S("abc"), R(2), R(100)}, "bc"});
    cases.push_back({"string_copy", {S("abc"), R(2), R(-1)}, ""});
    cases.push_back({"string_copy", {S("abc"), S("1"), R(1)}, ""});
    cases.push_back({"string_copy", {R(5), R(1), R(1)}, ""});
    // The position does not fit into 32 bits, so it has to be limited before it is converted. It
    // ends up at the start, and the count of 5 is cut to the 3 characters there are.
    cases.push_back({"string_copy", {S("abc"), R(-1e12), R(5)}, "abc"});
    cases.push_back({"string_delete", {S("abcdef"), R(3), R(0)}, "abcdef"});
    cases.push_back({"string_delete", {S("abcdef"), R(3), R(-1)}, "abcdef"});
    cases.push_back({"string_delete", {S("abcdef"), R(3), R(10)}, "ab"});
    // Characters 3 and 4 are removed. A count of 0 or less removes nothing, and one that is too
    // large stops at the end of the text.
    cases.push_back({"string_delete", {S("abcdef"), R(3), R(2)}, "abef"});
    // Position 0 leaves the text alone here. In string_copy and string_char_at it counts as 1, so
    // the limits cannot be shared between them.
    cases.push_back({"string_delete", {S("abcdef"), R(0), R(2)}, "abcdef"});
    cases.push_back({"string_delete", {S("abcdef"), R(7), R(1)}, "abcdef"});
    cases.push_back({"string_delete", {S(kHello), R(2), R(1)}, "hllo"});
    cases.push_back({"string_delete", {R(5), R(1), R(1)}, ""});
    // The new text goes in front of the character at the position. 0 puts it at the very start and
    // a position past the end puts it last, so no position is an error.
    cases.push_back({"string_insert", {S("XY"), S("abc"), R(0)}, "XYabc"});
    cases.push_back({"string_insert", {S("XY"), S("abc"), R(100)}, "abcXY"});
    cases.push_back({"string_insert", {S("XY"), S("abc"), R(2)}, "aXYbc"});
    cases.push_back({"string_insert", {S("-"), S(kHello), R(3)}, "h\xC3\xA9-llo"});
    cases.push_back({"string_insert", {S(""), S("abc"), R(2)}, "abc"});
    // A number as the text to insert empties the whole result, whereas the empty string in the row
    // before keeps "abc".
    cases.push_back({"string_insert", {R(5), S("abc"), R(1)}, ""});
    cases.push_back({"string_insert", {S("x"), R(5), R(1)}, ""});
    CheckTexts(cases);
}

// string_byte_at answers signed bytes (bytes 128-255 as -128 to -1), as games rely on; its index
// is clamped into the text.
TEST_F(StringBuiltins, ByteAtIsSignedAndClamped)
{
    std::vector<NumberResultCase> cases;
    // The second byte is 0xC3, which is 195, and 195 - 256 = -61. It is the first half of the
    // accented letter, as this builtin counts bytes.
    cases.push_back({"string_byte_at", {S(kHello), R(2)}, -61});
    cases.push_back({"string_byte_at", {S("abc"), R(0)}, 97});
    // Position 10 is brought back to 3, the last byte, which is "c" or 99. The huge negative
    // position below goes to the first byte in the same way.
    cases.push_back({"string_byte_at", {S("abc"), R(10)}, 99});
    cases.push_back({"string_byte_at", {S("abc"), R(-1e12)}, 97});
    cases.push_back({"string_byte_at", {S(""), R(1)}, 0});
    cases.push_back({"string_byte_at", {R(5), R(1)}, 0});
    cases.push_back({"string_byte_at", {S("abc"), S("1")}, 0});
    CheckNumbers(cases);
}

TEST_F(StringBuiltins, SetByteAtChecksThePosition)
{
    EXPECT_EQ(Text("string_set_byte_at", {S("abc"), R(2), R(65)}), "aAc");
    // 321.7 is cut to 321, and 321 - 256 = 65 is "A". The value is not limited to 255, so larger
    // numbers wrap around.
    EXPECT_EQ(Text("string_set_byte_at", {S("abc"), R(2), R(321.7)}), "aAc");  // low 8 bits of trunc
    EXPECT_EQ(Text("string_set_byte_at", {S("abc"), S("2"), R(65)}), "abc");   // wrong kinds: the copy
    EXPECT_EQ(Text("string_set_byte_at", {R(5), R(1), R(65)}), "");
    EXPECT_EQ(TakeError(), "");
    // 0 and 4 lie just outside the valid positions 1 to 3, and the two large values do not fit
    // into 32 bits. Writing never clamps as reading does: the text comes back unchanged and an
    // error is reported.
    for (double position : {0.0, 4.0, -1e12, 1e12}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(Text("string_set_byte_at", {S("abc"), R(position), R(65)}), "abc");
        EXPECT_NE(TakeError().find("string_set_byte_at : index beyond end of string"), std::string::npos);
    }
}

TEST_F(StringBuiltins, CopyPastTheEndIsAnError)
{
    // The text has 3 characters. Position 4, just behind the last, is still quiet in the table
    // above, and 5 is the first that reports. The message repeats the arguments as the script gave
    // them.
    EXPECT_EQ(Text("string_copy", {S("abc"), R(5), R(1)}), "");
    EXPECT_NE(TakeError().find("string_copy(abc, 5, 1): Index is out of bounds"), std::string::npos);
}

TEST_F(StringBuiltins, CaseFiltersRepeatAndReplace)
{
    std::vector<TextCase> cases;
    cases.push_back({"string_lower", {S("ABC def 12")}, "abc def 12"});
    cases.push_back({"string_upper", {S("aBc1")}, "ABC1"});
    cases.push_back({"string_upper",
                     {S("a\xFF"
                        "b")},
                     "A\xFF"
                     "B"});  // a malformed byte is kept as it is
    cases.push_back({"string_lower", {R(5)}, ""});
    // Only ASCII letters and digits pass these filters, so both bytes of the accented letter are
    // dropped along with the space and the punctuation.
    cases.push_back({"string_letters", {S("a1b2 C!\xC3\xA9")}, "abC"});
    cases.push_back({"string_digits", {S("a1b2 C!\xC3\xA9")}, "12"});
    cases.push_back({"string_lettersdigits", {S("a1b2 C!\xC3\xA9")}, "a1b2C"});
    cases.push_back({"string_digits", {R(5)}, ""});
    cases.push_back({"string_letters", {R(5)}, ""});
    cases.push_back({"string_repeat", {S("ab"), R(3)}, "ababab"});
    cases.push_back({"string_repeat", {S("ab"), R(0)}, ""});
    // The count is rounded to the even 2, so the text appears twice and not three times.
    cases.push_back({"string_repeat", {S("ab"), R(2.5)}, "abab"});
    cases.push_back({"string_repeat", {S(""), R(5)}, ""});
    cases.push_back({"string_repeat", {R(1), R(5)}, ""});
    // Only the first match is replaced: "aa" becomes "b" and the other "aa" stays. With
    // string_replace_all the search goes on behind the match, so the four letters hold two matches
    // and give "bb".
    cases.push_back({"string_replace", {S("aaaa"), S("aa"), S("b")}, "baa"});
    cases.push_back({"string_replace_all", {S("aaaa"), S("aa"), S("b")}, "bb"});
    cases.push_back({"string_replace_all", {S("a.b.c"), S("."), S("..")}, "a..b..c"});  // not searched again
    cases.push_back({"string_replace_all", {S("h\xC3\xB6h\xC3\xB6"), S("\xC3\xB6"), S("o")}, "hoho"});
    cases.push_back({"string_replace", {S("abc"), S("z"), S("y")}, "abc"});
    // An empty search text matches nowhere. The text is returned as it is, and the search cannot
    // loop on a match of length 0.
    cases.push_back({"string_replace_all", {S("abc"), S(""), S("x")}, "abc"});
    cases.push_back({"string_replace_all", {S("abcb"), S("b"), R(5)}, "ac"});  // no replacement: removed
    cases.push_back({"string_replace_all", {R(5), S("a"), S("b")}, ""});
    CheckTexts(cases);
}

TEST_F(StringBuiltins, ConversionsAndCharacters)
{
    CValueHolder array;
    // The value has two rows, one with 1 and 2 and one with 3. In the printed form commas stand
    // only between the columns of a row, so the 3 of the second row follows the 2 directly.
    FillRows(array.get(), {{1, 2}, {3}});
    std::vector<TextCase> cases;
    cases.push_back({"string", {R(3)}, "3"});
    // A number with a fraction is printed with two decimals, and a whole number such as 3 with
    // none.
    cases.push_back({"string", {R(2.5)}, "2.50"});
    cases.push_back({"string", {S("x")}, "x"});
    cases.push_back({"string", {OfKind(VALUE_UNDEFINED)}, "undefined"});
    cases.push_back({"string", {Shared(array.value)}, "{ 1,23 }"});
    // The rows fit a field width of the second argument less the third. Here that is 6 - 2 = 4,
    // exactly the length of "3.14", so no spaces appear; below, 3 - 0 = 3 puts two spaces before
    // the 5.
    cases.push_back({"string_format", {R(3.14159), R(6), R(2)}, "3.14"});
    cases.push_back({"string_format", {R(5), R(3), R(0)}, "  5"});
    cases.push_back({"string_format", {R(3.14159), R(0), R(2)}, "3.14"});  // a negative width aligns left
    // Both sizes are cut and not rounded: 8.9 becomes 8 and 3.9 becomes 3, which gives three
    // decimals. The width 8 - 3 = 5 is less than the 6 characters needed, and the number is not
    // shortened to fit.
    cases.push_back({"string_format", {R(-1.5), R(8.9), R(3.9)}, "-1.500"});
    cases.push_back({"string_format", {S("text"), R(1), R(1)}, "text"});
    // The negative value still counts in the width: 2 - (-3) = 5, so four spaces come before the
    // 2.
    cases.push_back({"string_format", {R(2.25), R(2), R(-3)}, "    2"});  // negative decimals count as 0
    cases.push_back({"chr", {R(233)}, "\xC3\xA9"});
    cases.push_back({"chr", {R(0x20AC)}, "\xE2\x82\xAC"});
    // The code is cut to 65. Rounding would give 66, which is "B".
    cases.push_back({"chr", {R(65.9)}, "A"});
    cases.push_back({"chr", {R(0)}, ""});
    cases.push_back({"chr", {R(-1)}, "\x7F"});
    cases.push_back({"chr", {R(0x10000)}, "\xF0\x90\x80\x80"});   // the whole code point, in 4 bytes
    cases.push_back({"chr", {R(128512)}, "\xF0\x9F\x98\x80"});    // U+1F600
    cases.push_back({"chr", {R(0x10FFFF)}, "\xF4\x8F\xBF\xBF"});  // the largest
    cases.push_back({"chr", {R(0x110000)}, "\xEF\xBF\xBD"});       // none: U+FFFD
    cases.push_back({"chr", {R(0xD800)}, "\xEF\xBF\xBD"});         // a surrogate is no character
    // One raw byte comes out here, where chr gives the two bytes of the UTF-8 form for the same
    // number. Larger numbers keep their low 8 bits, so 321 gives 65.
    cases.push_back({"ansi_char", {R(233)}, "\xE9"});
    cases.push_back({"ansi_char", {R(321)}, "A"});
    cases.push_back({"ansi_char", {R(0)}, ""});
    CheckTexts(cases);

    std::vector<NumberResultCase> numbers;
    // Leading blanks are skipped and reading stops at the first character that cannot belong to a
    // number. Text without any number gives 0 and no error.
    numbers.push_back({"real", {S(" 12abc")}, 12});
    numbers.push_back({"real", {S("abc")}, 0});
    numbers.push_back({"real", {S("")}, 0});
    numbers.push_back({"real", {S("\t-3.5e2 \n")}, -350});
    // The accented letter is dropped before the number is read, so "1" and "2" join to 12. The
    // literal is split because the 2 would otherwise become part of the hex escape.
    numbers.push_back({"real",
                       {S("1\xC3\xA9"
                          "2")},
                       12});  // only ASCII characters count
    numbers.push_back({"real", {R(5.5)}, 5.5});
    numbers.push_back({"real", {OfKind(VALUE_UNDEFINED)}, 0});
    CheckNumbers(numbers);
}

// Repetition, replacement and formatting are bounded: a result that would be too long is a
// run-time error rather than an exhausted memory.
TEST_F(StringBuiltins, ResultSizesAreBounded)
{
    // 4 bytes times 100000000 is 400000000, far over the limit of 67108864, which is 64 * 1024 *
    // 1024. The size has to be known before memory is asked for.
    EXPECT_EQ(Text("string_repeat", {S("abcd"), R(1e8)}), "");
    EXPECT_NE(TakeError().find("string_repeat :: the resulting string would be longer than 67108864 bytes"),
              std::string::npos);
    // The count is the largest 32-bit number, so adding to it or multiplying it in 32 bits would
    // overflow and could slip under the limit.
    EXPECT_EQ(Text("string_repeat", {S("x"), R(2147483647)}), "");
    EXPECT_NE(TakeError().find("string_repeat :: the resulting string"), std::string::npos);

    // Each of the 1100 letters grows to 66000, which makes 72600000 bytes. Source and replacement
    // are both small, so only the sum while replacing goes over the limit.
    const std::string text(1100, 'a');
    const std::string replacement(66000, 'b');
    EXPECT_EQ(Text("string_replace_all", {S(text.c_str()), S("a"), S(replacement.c_str())}), "");
    EXPECT_NE(TakeError().find("string_replace_all :: the resulting string"), std::string::npos);

    // The width of 1000 is brought down to 255, so a result still comes back along with the error:
    // 254 spaces and the digit.
    const std::string padded = Text("string_format", {R(1), R(1000), R(0)});
    EXPECT_EQ(padded, std::string(254, ' ') + "1");
    EXPECT_NE(TakeError().find("string_format :: the width and the decimals must not exceed 255"), std::string::npos);
    EXPECT_EQ(Text("string_format", {R(1), R(0), R(1e9)}).size(), 255u);
    EXPECT_NE(TakeError().find("string_format ::"), std::string::npos);
    // The number has 301 digits before the point. Its width and decimals are within bounds, so the
    // text is cut at 255 characters and nothing is reported.
    EXPECT_EQ(Text("string_format", {R(1e300), R(0), R(0)}).size(), 255u);  // cut, no error
    EXPECT_EQ(TakeError(), "");
}

TEST_F(StringBuiltins, WrongArgumentCountsAreRefused)
{
    struct Case {
        const char* name;
        int32_t count;
    };
    const Case cases[] = {{"string_length", 0}, {"string_pos", 1},   {"string_delete", 2}, {"string_insert", 1},
                          {"string_repeat", 1}, {"string_lower", 2}, {"string_format", 2}, {"chr", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptValue> args;
        // Every argument is a string, whatever the builtin expects. The error must still be about
        // the count, so the count has to be checked before the kinds.
        for (int32_t i = 0; i < c.count; ++i)
            args.push_back(S("abc"));
        CValueHolder result(Call(c.name, std::move(args)));
        // The empty result depends on what the builtin answers: a string with a null pointer or
        // the number 0.
        EXPECT_TRUE(result->kind == VALUE_STRING ? result->text == nullptr : result->real == 0);
        EXPECT_NE(TakeError().find(std::string(c.name) + " :: Illegal argument count"), std::string::npos);
    }
    // The kind-checked ones answer their empty result quietly.
    EXPECT_EQ(Text("string_copy", {S("abc"), R(1)}), "");
    EXPECT_EQ(Real("string_byte_at", {S("abc")}), 0);
    // The copy of the text is made before the missing arguments are noticed, so "abc" comes back
    // and not an empty string.
    EXPECT_EQ(Text("string_set_byte_at", {S("abc")}), "abc");
    EXPECT_EQ(TakeError(), "");
}

TEST(StringText, PosSkipAndReplaceWorkInCodePoints)
{
    // The helpers count from 0 and answer -1 for not found or a null text. The script builtin adds
    // 1, which turns the 2 here into 3 and the -1 into 0.
    EXPECT_EQ(String_Pos("l", kHello), 2);
    EXPECT_EQ(String_Pos(nullptr, kHello), -1);
    EXPECT_EQ(String_Pos("h", nullptr), -1);
    // Two code points are three bytes here, since the accented letter takes two. Skipping stops at
    // the end of the text, and a negative count skips nothing.
    EXPECT_STREQ(String_Skip(kHello, 2), "llo");
    EXPECT_STREQ(String_Skip(kHello, 99), "");
    EXPECT_STREQ(String_Skip(kHello, -3), kHello);

    CStringBuilder out;
    String_Replace(out, "a-b-c", "-", "+", true);
    EXPECT_EQ(out.Text(), "a+b+c");
    CStringBuilder none;
    // A null source adds nothing to the builder. The overflow flag stays clear, which tells this
    // empty result from one that was given up for its size.
    String_Replace(none, nullptr, "a", "b", true);
    EXPECT_EQ(none.Text(), "");
    EXPECT_FALSE(none.Overflowed());
}

}  // namespace
