/*
 * Tables of input and expected output pin down two escapers for text bound for a terminal: one
 * shows a single text cut at a byte bound, the other keeps line layout and full length. Control
 * characters and ill-formed UTF-8 must come out as visible backslash escapes, while valid UTF-8
 * and ordinary backslashes pass through. Whole strings are compared, so a stray byte or a wrong
 * cut notice fails the case.
 */
#include "Support/Support_ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShownCase {
    const char* what;
    std::string text;
    size_t maxBytes;
    std::string shown;
};

TEST(SupportShownText, EscapesWhatATerminalWouldObeyAndCutsLongTexts)
{
    const std::string longName(1 << 20, 'k');
    // Adjacent literals such as "\x9b" "2J" stay split because a hex escape swallows every hex
    // digit after it. The NUL case passes its length, 4, since construction from a bare pointer
    // would stop at the NUL.
    const ShownCase cases[] = {
        {"plain text", "-noaudio", kShownTextBytes, "-noaudio"},
        {"terminal commands", "-\x1b[2J\x1b[31mred", kShownTextBytes, "-\\x1b[2J\\x1b[31mred"},
        {"line breaks and tab", "a\r\nb\tc", kShownTextBytes, "a\\x0d\\x0ab\\x09c"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), kShownTextBytes, "a\\x00b\\x7f"},
        {"a C1 control (CSI)", "x\xc2\x9b" "2J", kShownTextBytes, "x\\u009b2J"},
        {"ill-formed bytes", "a\xff\x9b" "b\xe2\x82", kShownTextBytes, "a\\xff\\x9bb\\xe2\\x82"},
        {"UTF-8 and backslash kept", "caf\xc3\xa9 C:\\dir \xe2\x82\xac", kShownTextBytes,
         "caf\xc3\xa9 C:\\dir \xe2\x82\xac"},
        {"exactly the bound", std::string(8, 'a'), 8, std::string(8, 'a')},
        {"one byte over", std::string(9, 'a'), 8, std::string(8, 'a') + "... (9 bytes in all)"},
        {"a character is not split", "abcdefg\xc3\xa9", 8, "abcdefg... (9 bytes in all)"},
        {"a 1 MiB key", longName, kShownTextBytes,
         std::string(kShownTextBytes, 'k') + "... (1048576 bytes in all)"},
        {"empty", "", kShownTextBytes, ""},
    };
    for (const ShownCase& c : cases)
        EXPECT_EQ(Support_ShownText(c.text, c.maxBytes), c.shown) << c.what;
}

// A console line keeps its layout (line feeds and tabs) and its whole length; everything else a
// terminal would obey is escaped as in a shown name, and a line shown once shows again unchanged.
TEST(SupportShownText, LinesKeepTheirLayoutAndLengthAndShowOnlyOnce)
{
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"line feeds and tabs kept", "one\n\ttwo\n", "one\n\ttwo\n"},
        {"carriage return, escape and bell", "a\r\x1b[2J\x07", "a\\x0d\\x1b[2J\\x07"},
        {"a C1 control and ill-formed bytes", "x\xc2\x9b" "2J\xff", "x\\u009b2J\\xff"},
        {"UTF-8 kept", "caf\xc3\xa9\n", "caf\xc3\xa9\n"},
        {"never cut", std::string(5000, 'k') + "\x1b", std::string(5000, 'k') + "\\x1b"},
        {"shown once already", "a\\x1b b\\u009b\n", "a\\x1b b\\u009b\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Support_ShownLines(c.text), c.shown) << c.what;
        // Escapes are printable ASCII and backslashes pass through, so a second pass finds nothing
        // to change.
        EXPECT_EQ(Support_ShownLines(c.shown), c.shown) << c.what;
    }
}

}  // namespace
