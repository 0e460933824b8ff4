// The dialog script's lines, the answers that fit each kind of dialog, the texts' bounds and the
// save chooser's default extension.
#include <gtest/gtest.h>

#include <string>

#include "Dialog/DialogTestSupport.h"
#include "Dialog/Dialog_Chooser.h"
#include "Dialog/Dialog_Script.h"
#include "Dialog/Dialog_Text.h"

namespace {

struct ParseCase {
    const char* line;
    bool parsed;
    int32_t afterFrames;
    DialogButton button;
    bool hasText;
    const char* text;
};

TEST(DialogScriptTest, LinesAreParsedOrRefused)
{
    // "after N " is optional and N runs from 0 to 9999; without it the wait is two frames. The
    // word is lower case and is followed by the end or by one blank, after which the text is kept
    // as written: "ok  two  blanks " gives " two  blanks ". "ok " has an empty text, while "ok"
    // has none.
    const ParseCase kCases[] = {
        {"ok", true, 2, DialogButton::Ok, false, ""},
        {"cancel", true, 2, DialogButton::Cancel, false, ""},
        {"yes", true, 2, DialogButton::Yes, false, ""},
        {"no", true, 2, DialogButton::No, false, ""},
        {"ok 12abc", true, 2, DialogButton::Ok, true, "12abc"},
        {"ok ", true, 2, DialogButton::Ok, true, ""},
        {"ok  two  blanks ", true, 2, DialogButton::Ok, true, " two  blanks "},
        {"ok abc\tsecret", true, 2, DialogButton::Ok, true, "abc\tsecret"},
        {"after 0 ok", true, 0, DialogButton::Ok, false, ""},
        {"after 15 cancel /tmp/x", true, 15, DialogButton::Cancel, true, "/tmp/x"},
        {"after 9999 yes", true, 9999, DialogButton::Yes, false, ""},
        {"", false, 0, DialogButton::None, false, ""},
        {"OK", false, 0, DialogButton::None, false, ""},
        {"okay", false, 0, DialogButton::None, false, ""},
        {" ok", false, 0, DialogButton::None, false, ""},
        {"ok\ttext", false, 0, DialogButton::None, false, ""},
        {"after ok", false, 0, DialogButton::None, false, ""},
        {"after 3", false, 0, DialogButton::None, false, ""},
        {"after 3 ", false, 0, DialogButton::None, false, ""},
        {"after -1 ok", false, 0, DialogButton::None, false, ""},
        {"after 10000 ok", false, 0, DialogButton::None, false, ""},
        {"after 3x ok", false, 0, DialogButton::None, false, ""},
        {"after  3 ok", false, 0, DialogButton::None, false, ""},
        {"after 3 after 3 ok", false, 0, DialogButton::None, false, ""},
    };
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.line);
        DialogScriptLine line;
        // A value no accepted line can give, so a refused line that still wrote to the output
        // would show.
        line.afterFrames = -7;
        ASSERT_EQ(DialogScript_Parse(c.line, &line), c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(line.afterFrames, -7);  // untouched
            continue;
        }
        EXPECT_EQ(line.afterFrames, c.afterFrames);
        EXPECT_EQ(line.button, c.button);
        EXPECT_EQ(line.hasText, c.hasText);
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(DialogScriptTest, AnAnswerFitsOnlyTheDialogsThatHaveIt)
{
    struct FitCase {
        const char* line;
        const char* fits;  // the kinds, by first letter: message, question, input, login, open, save
    };
    // A bare "ok" suits all but the question, and a text rules out the message as well. Yes and no
    // suit only the question and take no text. The wait does not matter: "after 4 no" fits just as
    // "no" does.
    const FitCase kCases[] = {
        {"ok", "m-ilos"},     {"ok text", "--ilos"}, {"cancel", "--ilos"}, {"cancel x", "--ilos"},
        {"yes", "-q----"},    {"no", "-q----"},      {"yes x", "------"},  {"after 4 no", "-q----"},
    };
    const DialogKind kKinds[] = {DialogKind::Message, DialogKind::Question, DialogKind::Input,
                                 DialogKind::Login,   DialogKind::Open,     DialogKind::Save};
    for (const FitCase& c : kCases) {
        DialogScriptLine line;
        ASSERT_TRUE(DialogScript_Parse(c.line, &line)) << c.line;
        // The letters are for the reader; only '-' is tested, so the columns must follow the order
        // of kKinds.
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(DialogScript_Fits(line, kKinds[k]), c.fits[k] != '-') << c.line << " " << Dialog_KindWord(kKinds[k]);
    }
}

TEST(DialogTextTest, TextsAreCutAtACharacterBoundary)
{
    struct CutCase {
        const char* name;
        std::string text;
        size_t maxBytes;
        size_t expectedBytes;
    };
    // The first row puts the default bound at 8194 bytes. Three-byte characters stop at 2731 of
    // them, 8193 bytes, since one more would need 8196. Two bytes cannot hold any of a three-byte
    // character, so that cut is empty.
    const CutCase kCases[] = {
        {"ASCII default of 9000 bytes", std::string(9000, 'a'), kDialogDefaultBytes, 8194},
        {"ASCII that fits", std::string(8193, 'a'), kDialogAnswerBytes, 8193},
        {"4096 two-byte characters fit", DialogRepeat("\xC3\xA9", 4096), kDialogAnswerBytes, 8192},
        {"4096 three-byte characters", DialogRepeat("\xE2\x82\xAC", 4096), kDialogAnswerBytes, 8193},
        {"4096 four-byte characters", DialogRepeat("\xF0\x9F\x98\x80", 4096), kDialogAnswerBytes, 8192},
        {"three-byte default", DialogRepeat("\xE2\x82\xAC", 3000), kDialogDefaultBytes, 8193},
        {"cut inside the first character", "\xE2\x82\xAC", 2, 0},
        {"empty", "", 4, 0},
    };
    for (const CutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string cut = Dialog_CutUtf8(c.text, c.maxBytes);
        EXPECT_EQ(cut.size(), c.expectedBytes);
        // The cut text must be the start of the original, with nothing added or replaced.
        EXPECT_EQ(c.text.compare(0, cut.size(), cut), 0);
        // Nothing of a character is left behind: the rest starts with a whole character.
        if (cut.size() < c.text.size()) {
            // In UTF-8 a byte of the form 10xxxxxx continues a character, so the first dropped
            // byte must not be one. With nothing dropped there is no such byte to read.
            EXPECT_NE(static_cast<unsigned char>(c.text[cut.size()]) & 0xC0, 0x80);
        }
    }
}

TEST(DialogTextTest, LineBreaksForTheConsoleAndTheBoxes)
{
    // The console form spells out each break and keeps \r\n as two marks; for the boxes that pair
    // is one break and a lone \r becomes a line feed.
    EXPECT_EQ(Dialog_OneLine("one\rtwo\r\nthree\n"), "one\\rtwo\\r\\nthree\\n");
    EXPECT_EQ(Dialog_WithLineFeeds("one\rtwo\r\nthree\nfour\r"), "one\ntwo\nthree\nfour\n");
}

TEST(DialogChooserTest, TheSaveChoosersDefaultExtensionIsTheFirstPatterns)
{
    struct ExtensionCase {
        const char* filter;
        const char* extension;
    };
    // The filter alternates label and pattern, split at "|". The first pattern counts, up to its
    // first ";" and without "*.", so "*.png;*.jpg" gives "png". A bare wildcard gives nothing, and
    // later patterns are not tried. "*.txt" alone is only a label, so it gives nothing either, and
    // null acts as empty.
    const ExtensionCase kCases[] = {
        {"Text|*.txt|All|*.*", "txt"},
        {"Text files (*.txt)|*.txt", "txt"},
        {"Archives|*.tar.gz|All|*.*", "tar.gz"},
        {"Images|*.png;*.jpg|All|*.*", "png"},
        {"All|*.*", ""},
        {"Any|*|Text|*.txt", ""},
        {"Text|", ""},
        {"*.txt", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const ExtensionCase& c : kCases)
        EXPECT_EQ(Dialog_DefaultExtension(c.filter), c.extension) << (c.filter != nullptr ? c.filter : "(none)");
}

}  // namespace
