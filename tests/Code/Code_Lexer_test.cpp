#include "Code/Code_Phase1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/CompilerTestSupport.h"
#include "Code/Code_Phase2.h"
#include "Code/Code_Variable.h"

namespace {

using ::testing::HasSubstr;

// The tokens of a text before the end token, as "code" or "code:text" joined by blanks.
std::string Lexed(const std::string& text)
{
    CCode unit(text.c_str(), false);
    CodeTokenList tokens;
    if (!Code_Lex(&unit, &tokens))
        return "error: " + std::string(Error_GetLastText());
    std::string out;
    for (const CodeToken& token : tokens) {
        if (token.code == TOKEN_END)
            break;
        if (!out.empty())
            out += ' ';
        out += std::to_string(token.code);
        if (!token.text.empty())
            out += ":" + token.text;
    }
    return out;
}

CodeTokenList Tokens(const std::string& text)
{
    CCode unit(text.c_str(), false);
    CodeTokenList tokens;
    EXPECT_TRUE(Code_Lex(&unit, &tokens)) << text;
    return tokens;
}

struct LexCase {
    const char* text;
    const char* tokens;
};

class LexerTest : public ::testing::TestWithParam<LexCase> {
protected:
    void SetUp() override { Error_ResetState(); }
    void TearDown() override { Error_ResetState(); }
};

TEST_P(LexerTest, CutsTheTextIntoTokens)
{
    EXPECT_EQ(Lexed(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, LexerTest,
    ::testing::Values(
        // Assignment and equality share one code; <> is "not equal".
        LexCase{"a=b<>c", "0:a 101 0:b 207 0:c"}, LexCase{"x:=1", "0:x 101 1:1"},
        // Numbers: decimal with at most one ".", hexadecimal after "$"; there is no 0x form.
        LexCase{".5 1.2.3 1. 007", "1:.5 1:1.2 1:.3 1:1. 1:007"}, LexCase{"$FF $ff $ $0g", "1:$FF 1:$ff 1:$ 1:$0 0:g"},
        LexCase{"0x1F", "1:0 0:x1F"}, LexCase{"5.x", "1:5. 0:x"},
        // Strings in either quote, the other quote inside; no escapes, line ends kept.
        LexCase{"'say \"hi\"' \"it's\"", "2:say \"hi\" 2:it's"}, LexCase{"'a\\n' \"l1\nl2\"", "2:a\\n 2:l1\nl2"},
        LexCase{"''", "2"},
        // Keywords are exact and case-sensitive; word operators.
        LexCase{"begin end if then else while do for until repeat", "11 12 13 14 15 16 17 18 19 20"},
        LexCase{"exit break continue with return switch case default var globalvar", "21 22 23 24 25 26 27 28 29 30"},
        LexCase{"and or not div mod xor", "201 202 203 214 215 216"},
        LexCase{"If BEGIN While globalvars continued self pi _a1", "0:If 0:BEGIN 0:While 0:globalvars 0:continued "
                                                                   "0:self 0:pi 0:_a1"},
        // Every operator and punctuation spelling.
        LexCase{"= := += -= *= /= |= &= ^=", "101 101 102 103 104 105 114 115 116"},
        LexCase{"( ) ; , [ ] . : { }", "106 107 108 109 110 111 112 113 11 12"},
        LexCase{"&& || ! < <= == != <> >= >", "201 202 203 204 205 206 207 207 208 209"},
        LexCase{"+ - * / % ^^ | & ^ ~ << >>", "210 211 212 213 215 216 217 218 219 220 221 222"},
        // Longest match first, two characters at most.
        LexCase{"a<<=b", "0:a 221 101 0:b"}, LexCase{"a+++b", "0:a 210 210 210 0:b"},
        LexCase{"a=-1", "0:a 101 211 1:1"},
        // Comments of both kinds; an unclosed one runs to the end.
        LexCase{"a // note\nb", "0:a 0:b"}, LexCase{"a//x\rb", "0:a 0:b"},
        LexCase{"a/**/b /* x\n y */c", "0:a 0:b 0:c"}, LexCase{"a /*/ b", "0:a"}, LexCase{"a /* b", "0:a"},
        LexCase{"a //", "0:a"}, LexCase{"a/b", "0:a 213 0:b"},
        // Control characters and bytes of 128 and above are blanks outside strings.
        LexCase{"a\xC3\x01\tb '\xC3\xA9'", "0:a 0:b 2:\xC3\xA9"}, LexCase{"", ""}, LexCase{" \r\n ", ""}));

TEST(Lexer, PositionsAreByteOffsetsAndTheEndSitsThreeBlanksPastTheText)
{
    const CodeTokenList tokens = Tokens("ab += 'cd'");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].position, 0);
    EXPECT_EQ(tokens[1].position, 3);
    EXPECT_EQ(tokens[2].position, 7);  // just after the opening quote
    EXPECT_EQ(tokens[3].code, TOKEN_END);
    EXPECT_EQ(tokens[3].position, 13);
    const CodeTokenList empty = Tokens("");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].position, 3);
    EXPECT_EQ(empty[0].code, TOKEN_END);
}

TEST(Lexer, AnUnclosedStringTakesTheRestAndTwoOfTheTrailingBlanks)
{
    const CodeTokenList tokens = Tokens("s = 'abc");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[2].code, TOKEN_STRING);
    EXPECT_EQ(tokens[2].text, "abc  ");
    EXPECT_EQ(tokens[2].position, 5);
    EXPECT_EQ(tokens[3].position, 11);
}

TEST(Lexer, AWordOfAnyLengthIsOneIdentifier)
{
    const std::string word(5000, 'w');
    const CodeTokenList tokens = Tokens("a" + word + " = 1");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].text, "a" + word);
    EXPECT_EQ(tokens[1].position, 5002);
}

TEST(Lexer, AnUnknownCharacterIsUnexpectedSymbolAtItsPosition)
{
    Error_ResetState();
    EXPECT_EQ(Lexed("a # b"), "error: Error in code at line 1:\n   a # b\n\nat position 3: Unexpected symbol.");
    Error_ResetState();
    EXPECT_EQ(Lexed("a\r\n  ? b"), "error: Error in code at line 2:\n     ? b\n\nat position 3: Unexpected symbol.");
    Error_ResetState();
    EXPECT_EQ(Lexed("a = \\"), "error: Error in code at line 1:\n   a = \\\n\nat position 5: Unexpected symbol.");
    Error_ResetState();
    // Inside strings and comments any character is fine.
    EXPECT_EQ(Lexed("'#?\\' // #?\\"), "2:#?\\");
    Error_ResetState();
}

TEST(Lexer, NumbersAreComputedDigitByDigit)
{
    EXPECT_EQ(Code_NumberValue(".5"), 0.5);
    EXPECT_EQ(Code_NumberValue("1.2"), 1 + 2 * 0.1);
    EXPECT_EQ(Code_NumberValue("0.3"), 3 * 0.1);  // not the nearest double to 0.3
    EXPECT_EQ(Code_NumberValue("1."), 1.0);
    EXPECT_EQ(Code_NumberValue("$FF"), 255.0);
    EXPECT_EQ(Code_NumberValue("$ff"), 255.0);
    EXPECT_EQ(Code_NumberValue("$"), 0.0);
    EXPECT_EQ(Code_NumberValue("$10000"), 65536.0);
    EXPECT_EQ(Code_NumberValue("$" + std::string(300, 'F')), HUGE_VAL);
    // Hundreds of decimals neither hang nor turn into integer digits.
    EXPECT_NEAR(Code_NumberValue("0." + std::string(400, '0') + "9"), 0.0, 1e-300);
    EXPECT_EQ(Code_NumberValue("1.5" + std::string(400, '0') + "9"), 1.5);
}

// ---- resolving

class ResolverTest : public CompilerTest {
protected:
    // One resolved token per token of the text, end token included; false with the error text.
    bool Resolve(const std::string& text, CodeResolvedList* resolved)
    {
        CCode unit(text.c_str(), false);
        CodeTokenList tokens;
        return Code_Lex(&unit, &tokens) && Code_ResolveTokens(&unit, tokens, resolved);
    }
};

TEST_F(ResolverTest, NamesBindToFunctionsConstantsAndVariables)
{
    CodeResolvedList r;
    ASSERT_TRUE(Resolve("tfn_two(c_red, pi, 'q') scr_first(scr_second, x, fresh_name_1, fresh_name_1, $10)", &r));
    ASSERT_EQ(r.size(), 21u);
    EXPECT_EQ(r[0].kind, RESOLVED_FUNCTION);
    EXPECT_EQ(r[0].id, FunctionId("tfn_two"));
    EXPECT_EQ(r[1].kind, TOKEN_OPEN);
    EXPECT_EQ(r[2].kind, RESOLVED_CONSTANT);
    EXPECT_EQ(r[2].value.real, 255.0);
    EXPECT_EQ(r[3].kind, TOKEN_COMMA);
    EXPECT_EQ(r[4].kind, RESOLVED_CONSTANT);
    EXPECT_EQ(r[4].value.real, 3.1415927410125732);
    EXPECT_EQ(r[6].kind, RESOLVED_CONSTANT);
    ASSERT_EQ(r[6].value.Kind(), VALUE_STRING);
    EXPECT_STREQ(r[6].value.text, "q");
    EXPECT_EQ(r[6].position, 20);
    // A script called is a function; a script named is its index.
    EXPECT_EQ(r[8].kind, RESOLVED_FUNCTION);
    EXPECT_EQ(r[8].id, FUNCTION_SCRIPT_BASE + 0);
    EXPECT_EQ(r[10].kind, RESOLVED_CONSTANT);
    EXPECT_EQ(r[10].value.real, 1.0);
    // A builtin variable keeps its id; a new name gets one user id, the same every time.
    EXPECT_EQ(r[12].kind, RESOLVED_VARIABLE);
    EXPECT_EQ(r[12].id, Variable_FindBuiltIn("x"));
    EXPECT_EQ(r[14].kind, RESOLVED_VARIABLE);
    EXPECT_GE(r[14].id, USER_VARIABLE_FIRST_ID);
    EXPECT_STREQ(Code_Variable_GetName(r[14].id), "fresh_name_1");
    EXPECT_EQ(r[16].id, r[14].id);
    EXPECT_EQ(r[18].kind, RESOLVED_CONSTANT);
    EXPECT_EQ(r[18].value.real, 16.0);
    EXPECT_EQ(r[20].kind, TOKEN_END);
}

TEST_F(ResolverTest, AnUnknownCallIsAnErrorAtTheName)
{
    CodeResolvedList r;
    EXPECT_FALSE(Resolve("a = 1;\nb = no_such_fn (2)", &r));
    EXPECT_EQ(
        std::string(Error_GetLastText()),
        "Error in code at line 2:\n   b = no_such_fn (2)\n\nat position 5: Unknown function or script: no_such_fn");
    EXPECT_EQ(r.back().kind, RESOLVED_ERROR);
    // Without "(" the same name is a variable, and a known name before "(" is a call.
    EXPECT_TRUE(Resolve("no_such_fn = tfn_none ()", &r));
    EXPECT_EQ(r[0].kind, RESOLVED_VARIABLE);
    EXPECT_EQ(r[2].kind, RESOLVED_FUNCTION);
}

TEST_F(ResolverTest, ALongIdentifierKeepsItsWholeName)
{
    const std::string name = "long_" + std::string(2000, 'n');
    CodeResolvedList r;
    ASSERT_TRUE(Resolve(name + " = 1", &r));
    EXPECT_EQ(r[0].kind, RESOLVED_VARIABLE);
    EXPECT_EQ(Code_Variable_GetName(r[0].id), name);
}


TEST_F(ResolverTest, NamesUndoneAndResolvedAgainTakeIdsInOrderOfFirstUse)
{
    const int32_t count = Code_Variable_Count();
    // The texts' names, tokens 0, 2, 4, 6 and 8, and their ids past the names there were.
    struct Case {
        const char* text;
        int32_t ids[5];
    };
    const Case cases[] = {
        {"undo_p = undo_q + undo_p; undo_r = undo_q", {0, 1, 0, 2, 1}},
        {"undo_r = undo_q + undo_r; undo_p = undo_q", {0, 1, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        // Twice each: the names undone after the first resolve are new again to the second.
        for (int round = 0; round < 2; ++round) {
            CodeResolvedList r;
            ASSERT_TRUE(Resolve(c.text, &r)) << c.text;
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(r[2 * i].kind, RESOLVED_VARIABLE) << c.text << " " << i;
                EXPECT_EQ(r[2 * i].id, USER_VARIABLE_FIRST_ID + count + c.ids[i]) << c.text << " " << i;
            }
            Code_Variable_Truncate(count);
            for (const char* name : {"undo_p", "undo_q", "undo_r"})
                EXPECT_EQ(Code_Variable_Find(name), -1) << name;
        }
    }
}

}  // namespace
