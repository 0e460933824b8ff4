// packgame warns of ++ and --, which the language does not have: `if (++n > 3)` compiles to a
// double unary plus that never changes n, silently; `n++;` fails only as a bare statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_Increments.h"

namespace {

using namespace packgame;

// A game whose places of code take the texts given: an event, a script, a moment, a room's and an
// instance's creation code; a text in code/*.txt is read through {"file": ...}.
std::string GameAround(const std::string& step, const std::string& script, const std::string& moment,
                       const std::string& room, const std::string& instance)
{
    auto quoted = [](const std::string& code) {
        if (code.rfind("code/", 0) == 0)
            return "{\"file\": \"" + code + "\"}";
        std::string text = "\"";
        for (const char c : code)
            text += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
        return text + "\"";
    };
    auto momentSource = [&](const std::string& code) {
        return code.rfind("code/", 0) == 0 ? "\"file\": \"" + code + "\"" : "\"source\": " + quoted(code);
    };
    return "{\"scripts\": [{\"name\": \"scr_go\", " + momentSource(script) +
           "}],\n"
           " \"timelines\": [{\"name\": \"tl_go\", \"moments\": [{\"step\": 0, " +
           momentSource(moment) +
           "}]}],\n"
           " \"objects\": [{\"name\": \"obj_a\", \"events\": {\"create\": \"n = 0; a[2] = 0; global.g = 0;\", "
           "\"step\": " +
           quoted(step) +
           "}}],\n"
           " \"rooms\": [{\"name\": \"rm_a\", \"creation_code\": " +
           quoted(room) + ", \"instances\": [{\"object\": \"obj_a\", \"creation_code\": " + quoted(instance) +
           "}]}]}\n";
}

class PackIncrementsTest : public ::testing::Test {
protected:
    // Packs with bytecode and as text: both pack, with `expected` among the warnings ("" for none
    // of its kind), and --warnings-as-errors then fails.
    // Code that does not compile at all (`n++;`) fails with bytecode, after the same warning.
    void ExpectBothWays(const std::string& label, const std::string& gameJson, const std::string& expected,
                        bool compiles = true)
    {
        CScratchFolder::WriteFile(m_game / "game.json", gameJson);
        for (const bool asText : {false, true}) {
            const std::string how = label + (asText ? " (as text)" : "");
            SPackRequest request;
            request.gameDir = m_game.Path();
            request.outFile = m_out / "game.win";
            request.sourceText = asText;
            std::string error;
            std::vector<std::string> warnings;
            const bool packed = Pack_Game(request, error, &warnings);
            ASSERT_EQ(packed, compiles || asText) << how << ": " << error;
            const auto increments = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
                return w.find("is no operator of the language") != std::string::npos;
            });
            if (expected.empty()) {
                EXPECT_EQ(increments, 0) << how;
                continue;
            }
            EXPECT_EQ(increments, 1) << how;
            EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end()) << how;
            request.warningsAsErrors = true;
            warnings.clear();
            EXPECT_FALSE(Pack_Game(request, error, &warnings)) << how;
        }
    }
    CScratchFolder m_game;
    CScratchFolder m_out;
};

constexpr char kPlus[] = "++ is no operator of the language (++n reads as +(+n) and leaves n as it was): write n += 1 "
                         "as a statement of its own, or a + +b for a sum with a signed number";
constexpr char kMinus[] = "-- is no operator of the language (--n reads as -(-n) and leaves n as it was): write n -= 1 "
                          "as a statement of its own, or a - -b for a difference with a negative number";

// Every form, prefix and postfix, on every kind of variable, in a condition and as a statement:
// a warning with its line and column, whether the code is compiled or not.
TEST_F(PackIncrementsTest, IncrementsAndDecrementsAreWarnedOfInEveryForm)
{
    struct SCase {
        const char* label;
        const char* code;
        int column;
        const char* message;
        bool compiles;
    };
    const SCase cases[] = {
        {"prefix in a condition", "if (++n > 3) game_end();", 5, kPlus, true},
        {"prefix decrement in a condition", "if (--n < -3) game_end();", 5, kMinus, true},
        {"postfix statement", "n++;", 2, kPlus, false},
        {"postfix decrement statement", "n--;", 2, kMinus, false},
        {"prefix statement", "++n;", 1, kPlus, false},
        {"local variable", "var i; i = 0; while (++i < 3) {}", 22, kPlus, true},
        {"global variable", "global.g++;", 9, kPlus, false},
        {"global in a condition", "if (--global.g < 0) exit;", 5, kMinus, true},
        {"array element", "a[2]++;", 5, kPlus, false},
        {"array element read", "x = --a[2];", 5, kMinus, true},
        {"other's variable", "other.x++;", 8, kPlus, false},
        {"an object's variable in a condition", "if (++obj_a.n > 1) exit;", 5, kPlus, true},
        {"postfix inside an expression", "x = n++ + 1;", 6, kPlus, true},
        {"loop step", "for (i = 0; i < 3; i++) {}", 21, kPlus, false},
        {"without blanks between operands", "x = n--1;", 6, kMinus, true},
    };
    for (const SCase& c : cases) {
        const std::string line = c.code;
        ExpectBothWays(c.label, GameAround("x = 1;\n  " + line, "return 0;", "x = 0;", "", ""),
                       "game.json: objects[0].events.step: line 2, column " + std::to_string(c.column + 2) + ": " +
                           c.message + "\n      " + line,
                       c.compiles);
    }
}

// Every place code is written is checked, a text read from a file naming the file.
TEST_F(PackIncrementsTest, EveryPlaceOfCodeIsChecked)
{
    std::filesystem::create_directories(m_game / "code");
    CScratchFolder::WriteFile(m_game / "code/bump.txt", "// bumps n\nx = ++n;");
    const char* plain = "x = 0;";
    const char* bad = "if (++n > 3) exit;";
    const std::string tail = std::string(": line 1, column 5: ") + kPlus + "\n    " + bad;
    ExpectBothWays("script", GameAround(plain, bad, plain, plain, plain), "game.json: scripts[0]" + tail);
    ExpectBothWays("moment", GameAround(plain, plain, bad, plain, plain), "game.json: timelines[0].moments[0]" + tail);
    ExpectBothWays("room", GameAround(plain, plain, plain, bad, plain), "game.json: rooms[0].creation_code" + tail);
    ExpectBothWays("instance", GameAround(plain, plain, plain, plain, bad),
                   "game.json: rooms[0].instances[0].creation_code" + tail);
    ExpectBothWays("event's file", GameAround("code/bump.txt", plain, plain, plain, plain),
                   std::string("game.json: objects[0].events.step (code/bump.txt): line 2, column 5: ") + kPlus +
                       "\n    x = ++n;");
    ExpectBothWays("script's file", GameAround(plain, "code/bump.txt", plain, plain, plain),
                   std::string("game.json: scripts[0] (code/bump.txt): line 2, column 5: ") + kPlus + "\n    x = ++n;");
}

// What looks alike but is the language's own: signs written apart, texts and comments.
TEST_F(PackIncrementsTest, SignsApartStringsAndCommentsPack)
{
    const char* code = "n += 1; n -= 1; x = n - -1; y = n + +1; z = - -n; s = \"++n--\"; t = 'n++';\n"
                       "// --n and n++\n/* ++ -- */ x = -(-n);";
    ExpectBothWays("alike", GameAround(code, code, code, code, code), "");
}

// Characters of UTF-8 text: the bytes that begin one.
size_t CharactersOf(const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The warning of a ++ quotes at most 80 characters of its line around the column, cut on whole
// characters with "..." and marked by a caret line where the line is longer; the column stays
// that of the whole line. The quote shows control characters as escapes, a tab as a tab.
TEST(PackIncrementsQuote, ALongLineIsQuotedAsAnExcerptAroundTheColumn)
{
    std::string filler;
    while (filler.size() < 100000)
        filler += "x = 1; ";
    std::string wide;
    while (wide.size() < 2000)
        wide += "\u00e9\u20ac\U0001F600";  // 2, 3 and 4 bytes
    struct SCase {
        const char* label;
        std::string line;
        const char* shown;  // what the quote must hold (the line's own bytes when empty)
        bool cutBefore;
        bool cutAfter;
    };
    const SCase cases[] = {
        {"short line", "x = 1; n++;", "", false, false},
        {"near the start of a long line", "n++; " + filler, "", false, true},
        {"in the middle of a long line", filler + "n++; " + filler, "", true, true},
        {"near the end of a long line", filler + "n++;", "", true, false},
        {"wide characters at both cuts", "s = \"" + wide + "\"; n++; t = \"" + wide + "\";", "", true, true},
        {"tabs before the column", filler + "\t\tn++;\t" + filler, "", true, true},
        {"escape character in a short line", "s = \"\x1b[2J\"; n++;", "    s = \"\\x1b[2J\"; n++;", false, false},
        {"escape character in a long line", filler + "s = \"\x1b[2J\"; n++;" + filler, "s = \"\\x1b[2J\"; n++;", true,
         true},
    };
    for (const SCase& c : cases) {
        CPackContext ctx("");
        Pack_WarnIncrements(ctx, "scripts[0]", "code/long.txt", "// first\n" + c.line + "\n// last");
        ASSERT_EQ(1u, ctx.Warnings().size()) << c.label;
        const std::string& warning = ctx.Warnings()[0];
        EXPECT_LT(warning.size(), 800u) << c.label;
        std::vector<std::string> lines;
        for (size_t at = 0; at <= warning.size();) {
            const size_t end = std::min(warning.find('\n', at), warning.size());
            lines.push_back(warning.substr(at, end - at));
            at = end + 1;
        }
        const bool cut = c.cutBefore || c.cutAfter;
        ASSERT_EQ(cut ? 3u : 2u, lines.size()) << c.label << ":\n" << warning;
        const size_t plus = c.line.find("++");
        EXPECT_EQ("game.json: scripts[0] (code/long.txt): line 2, column " +
                      std::to_string(CharactersOf(c.line.substr(0, plus)) + 1) + ": " + kPlus,
                  lines[0])
            << c.label;
        // The quote: four blanks, "..." where the line is cut, the excerpt of the line.
        const std::string quote = lines[1];
        EXPECT_EQ(0u, quote.find(c.cutBefore ? "    ..." : "    ")) << c.label << ": " << quote;
        const size_t excerptAt = c.cutBefore ? 7 : 4;
        const size_t excerptEnd = quote.size() - (c.cutAfter ? 3 : 0);
        EXPECT_EQ(c.cutAfter, quote.size() >= 3 && quote.compare(quote.size() - 3, 3, "...") == 0) << c.label;
        const std::string excerpt = quote.substr(excerptAt, excerptEnd - excerptAt);
        for (const char ch : excerpt)
            EXPECT_TRUE(ch == '\t' || static_cast<unsigned char>(ch) >= 0x20) << c.label << ": a control byte shown";
        const size_t excerptPlus = excerpt.find("++");
        ASSERT_NE(std::string::npos, excerptPlus) << c.label << ": " << quote;
        if (*c.shown != '\0') {
            EXPECT_NE(std::string::npos, quote.find(c.shown)) << c.label << ": " << quote;
        } else {
            // The line's own bytes around the ++, whole characters only, 80 at most.
            ASSERT_GE(plus, excerptPlus) << c.label;
            EXPECT_EQ(0, c.line.compare(plus - excerptPlus, excerpt.size(), excerpt)) << c.label << ": " << excerpt;
            EXPECT_EQ(cut ? 80u : CharactersOf(c.line), CharactersOf(excerpt)) << c.label << ": " << excerpt;
        }
        if (!cut) {
            EXPECT_EQ(c.shown[0] != '\0' ? std::string(c.shown) : "    " + c.line, quote) << c.label;
            continue;
        }
        // The caret stands under the first + in characters, a tab above a tab.
        std::string caret;
        for (size_t at = 0; at < excerptAt + excerptPlus; ++at) {
            if ((static_cast<unsigned char>(quote[at]) & 0xC0) != 0x80)
                caret += quote[at] == '\t' ? '\t' : ' ';
        }
        EXPECT_EQ(caret + "^", lines[2]) << c.label << ":\n" << warning;
    }
}

}  // namespace
