#include "Support/Support_Arguments.h"

#include <gtest/gtest.h>

TEST(SupportArguments, SplitsLikeACommandLine)
{
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {" \t\r\n ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"  lead and trail  ", {"lead", "and", "trail"}},
        {"\"two words\" one", {"two words", "one"}},
        {"a\"b c\"d", {"ab cd"}},               // quotes group inside a word
        {"\"\" x \"\"", {"", "x", ""}},         // empty arguments survive
        {"say \\\"hi\\\"", {"say", "\"hi\""}},  // escaped quotes are literal
        {"\"in \\\"quotes\\\"\"", {"in \"quotes\""}},
        {"C:\\dir\\file.txt \\\\server", {"C:\\dir\\file.txt", "\\\\server"}},  // backslashes kept
        {"\"open to the end", {"open to the end"}},                             // a quote left open
        {"a;b $(c) 'd e'", {"a;b", "$(c)", "'d", "e'"}},                        // no shell syntax
    };
    for (const Case& c : cases)
        EXPECT_EQ(Support_SplitArguments(c.text), c.expected) << (c.text ? c.text : "(null)");
}
