// packgame warns of ++ and --, which the language does not have: `if (++n > 3)` compiles to a
// double unary plus that never changes n, silently; `n++;` fails only as a bare statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Game.h"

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

}  // namespace
