// packgame refuses ++ and --, which the language does not have: `if (++n > 3)` would compile to a
// double unary plus that never changes n, silently; `n++;` fails only as a bare statement.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    // Packs with bytecode and as text: both must give `expected` ("" for a game that packs).
    void ExpectBothWays(const std::string& label, const std::string& gameJson, const std::string& expected)
    {
        CScratchFolder::WriteFile(m_game / "game.json", gameJson);
        for (const bool asText : {false, true}) {
            SPackRequest request;
            request.gameDir = m_game.Path();
            request.outFile = m_out / "game.win";
            request.sourceText = asText;
            std::string error;
            const bool packed = Pack_Game(request, error);
            EXPECT_EQ(expected.empty(), packed) << label << (asText ? " (as text)" : "") << ": " << error;
            if (!expected.empty())
                EXPECT_EQ(expected, error) << label << (asText ? " (as text)" : "");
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
// refused at the first ++ or -- with its line and column, whether the code is compiled or not.
TEST_F(PackIncrementsTest, IncrementsAndDecrementsAreRefusedInEveryForm)
{
    struct SCase {
        const char* label;
        const char* code;
        int column;
        const char* message;
    };
    const SCase cases[] = {
        {"prefix in a condition", "if (++n > 3) game_end();", 5, kPlus},
        {"prefix decrement in a condition", "if (--n < -3) game_end();", 5, kMinus},
        {"postfix statement", "n++;", 2, kPlus},
        {"postfix decrement statement", "n--;", 2, kMinus},
        {"prefix statement", "++n;", 1, kPlus},
        {"local variable", "var i; i = 0; while (++i < 3) {}", 22, kPlus},
        {"global variable", "global.g++;", 9, kPlus},
        {"global in a condition", "if (--global.g < 0) exit;", 5, kMinus},
        {"array element", "a[2]++;", 5, kPlus},
        {"array element read", "x = --a[2];", 5, kMinus},
        {"other's variable", "other.x++;", 8, kPlus},
        {"an object's variable in a condition", "if (++obj_a.n > 1) exit;", 5, kPlus},
        {"postfix inside an expression", "x = n++ + 1;", 6, kPlus},
        {"loop step", "for (i = 0; i < 3; i++) {}", 21, kPlus},
        {"without blanks between operands", "x = n--1;", 6, kMinus},
    };
    for (const SCase& c : cases) {
        const std::string line = c.code;
        ExpectBothWays(c.label, GameAround("x = 1;\n  " + line, "return 0;", "x = 0;", "", ""),
                       "game.json: objects[0].events.step: line 2, column " + std::to_string(c.column + 2) + ": " +
                           c.message + "\n      " + line);
    }
}

// Every place code is written is checked, a text read from a file naming the file.
TEST_F(PackIncrementsTest, EveryPlaceOfCodeIsChecked)
{
    std::filesystem::create_directories(m_game / "code");
    CScratchFolder::WriteFile(m_game / "code/bump.txt", "// bumps n\nn++;");
    const char* plain = "x = 0;";
    const char* bad = "if (++n > 3) exit;";
    const std::string tail = std::string(": line 1, column 5: ") + kPlus + "\n    " + bad;
    ExpectBothWays("script", GameAround(plain, bad, plain, plain, plain), "game.json: scripts[0]" + tail);
    ExpectBothWays("moment", GameAround(plain, plain, bad, plain, plain), "game.json: timelines[0].moments[0]" + tail);
    ExpectBothWays("room", GameAround(plain, plain, plain, bad, plain), "game.json: rooms[0].creation_code" + tail);
    ExpectBothWays("instance", GameAround(plain, plain, plain, plain, bad),
                   "game.json: rooms[0].instances[0].creation_code" + tail);
    ExpectBothWays("event's file", GameAround("code/bump.txt", plain, plain, plain, plain),
                   std::string("game.json: objects[0].events.step (code/bump.txt): line 2, column 2: ") + kPlus +
                       "\n    n++;");
    ExpectBothWays("script's file", GameAround(plain, "code/bump.txt", plain, plain, plain),
                   std::string("game.json: scripts[0] (code/bump.txt): line 2, column 2: ") + kPlus + "\n    n++;");
}

// What looks alike but is the language's own: signs written apart, texts and comments.
TEST_F(PackIncrementsTest, SignsApartStringsAndCommentsPack)
{
    const char* code = "n += 1; n -= 1; x = n - -1; y = n + +1; z = - -n; s = \"++n--\"; t = 'n++';\n"
                       "// --n and n++\n/* ++ -- */ x = -(-n);";
    ExpectBothWays("alike", GameAround(code, code, code, code, code), "");
}

}  // namespace
