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

}  // namespace
