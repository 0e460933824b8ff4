// packgame's diagnostics: warnings about names that code reads but nothing in the game defines,
// and the debug-information file written beside a data file of compiled code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Support/SupportTestFolder.h"
#include "Tools/PackMediaWalker.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_NameCheck.h"
#include "Support/Support_NearestName.h"

namespace {

using namespace packgame;

struct SPacked {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;
};

// Packs the game folder into `out` with the request's other fields as given.
SPacked PackFolder(const std::string& gameDir, const std::string& out, SPackRequest request = {})
{
    request.gameDir = gameDir;
    request.outFile = out;
    SPacked packed;
    packed.ok = Pack_Game(request, packed.error, &packed.warnings);
    return packed;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A game of two objects and two rooms around the code given for each place.
std::string TwoObjectGame(const std::string& createA, const std::string& stepB, const std::string& roomCode = "")
{
    auto quoted = [](const std::string& code) {
        std::string text = "\"";
        for (const char c : code)
            text += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
        return text + "\"";
    };
    return "{\"name\": \"names\",\n"
           " \"scripts\": [{\"name\": \"scr_add\", \"source\": \"return argument0 + argument[1];\"}],\n"
           " \"objects\": [{\"name\": \"obj_a\", \"events\": {\"create\": " +
           quoted(createA) +
           "}},\n"
           "             {\"name\": \"obj_b\", \"events\": {\"step\": " +
           quoted(stepB) +
           "}}],\n"
           " \"rooms\": [{\"name\": \"rm_start\", \"creation_code\": " +
           quoted(roomCode) +
           ", \"instances\": [{\"object\": \"obj_a\", \"x\": 1, \"y\": 2}]},\n"
           "           {\"name\": \"rm_over\"}]}\n";
}

class PackNamesTest : public ::testing::Test {
protected:
    SPacked Pack(const std::string& gameJson, SPackRequest request = {})
    {
        CScratchFolder::WriteFile(m_game / "game.json", gameJson);
        return PackFolder(m_game.Path(), m_out / "game.win", request);
    }
    CScratchFolder m_game;
    CScratchFolder m_out;
};

// The typo of a room name: a warning with its place, line, column and the room meant; the data
// file is written all the same. As errors, nothing is written.
TEST_F(PackNamesTest, TypoOfAResourceNameIsWarnedWithTheNearestName)
{
    const std::string game = TwoObjectGame("hp = 3;\nif (hp > 0)\n    room_goto(rm_ovr);", "");
    const SPacked packed = Pack(game);
    ASSERT_TRUE(packed.ok) << packed.error;
    ASSERT_EQ(1u, packed.warnings.size()) << Joined(packed.warnings);
    EXPECT_EQ("game.json: objects[0].events.create: line 3, column 15: 'rm_ovr' is read but nothing in the game "
              "assigns or defines it; did you mean rm_over?",
              packed.warnings[0]);
    EXPECT_TRUE(std::filesystem::exists(m_out / "game.win"));

    std::filesystem::remove(m_out / "game.win");
    std::filesystem::remove(m_out / "game.zkdebug");
    SPackRequest strict;
    strict.warningsAsErrors = true;
    const SPacked failed = Pack(game, strict);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(std::string::npos, failed.error.find("1 warning(s) treated as errors")) << failed.error;
    EXPECT_EQ(packed.warnings, failed.warnings);
    EXPECT_FALSE(std::filesystem::exists(m_out / "game.win"));
    EXPECT_FALSE(std::filesystem::exists(m_out / "game.zkdebug"));
}

// Names that are defined somewhere in the game, in every form code can define them: no warning.
TEST_F(PackNamesTest, NamesDefinedAnywhereInTheGameAreNotWarned)
{
    struct SCase {
        const char* label;
        const char* createA;
        const char* stepB;
        const char* roomCode;
    };
    const SCase cases[] = {
        {"builtin variables", "x = y + score + speed; direction = image_angle + room_speed;", "", ""},
        {"assigned in another object", "hp = 3;", "show_debug_message(hp);", ""},
        {"other. and self. forms", "other.hits = 1;", "self.best = other.hits + best;", ""},
        {"with-block", "with (obj_b) power = 2;", "show_debug_message(power);", ""},
        {"compound assignment and arrays", "total += 1; list[2] = 0;", "show_debug_message(total + list[0]);",
         ""},
        {"var and locals", "var k, j; k = 1; j = k;", "var n; n = 2; show_debug_message(n);", ""},
        {"globalvar", "globalvar level; level = 1;", "show_debug_message(level);", ""},
        {"global. from the room's creation code", "show_debug_message(global.lives);", "", "global.lives = 3;"},
        {"set by name", "variable_global_set(\"best\", 1);", "show_debug_message(global.best);", ""},
        {"resources, scripts and constants", "room_goto(rm_over); x = scr_add(1, 2) + c_white + obj_b + pi;", "",
         ""},
        {"for loop", "for (i = 0; i < 3; i += 1) show_debug_message(i);", "", ""},
    };
    for (const SCase& c : cases) {
        const SPacked packed = Pack(TwoObjectGame(c.createA, c.stepB, c.roomCode));
        EXPECT_TRUE(packed.ok) << c.label << ": " << packed.error;
        EXPECT_TRUE(packed.warnings.empty()) << c.label << ":\n" << Joined(packed.warnings);
    }
}

// Reads of names that nothing defines, in any form: each is warned once per place.
TEST_F(PackNamesTest, NamesNothingDefinesAreWarnedInEveryForm)
{
    struct SCase {
        const char* label;
        const char* createA;
        const char* expected;
    };
    const SCase cases[] = {
        {"plain, twice in one place", "x = speeed + speeed;",
         "objects[0].events.create: line 1, column 5: 'speeed' is read but nothing in the game assigns or defines "
         "it; did you mean speed?"},
        {"other.", "x = other.nowhere;",
         "objects[0].events.create: line 1, column 11: 'nowhere' is read but nothing in the game assigns or defines "
         "it"},
        {"global.", "x = global.lifes;",
         "objects[0].events.create: line 1, column 12: 'lifes' is read but nothing in the game assigns or defines "
         "it; did you mean lives?"},
        {"builtin function without a call", "x = random;",
         "objects[0].events.create: line 1, column 5: 'random' is read but nothing in the game assigns or defines "
         "it; random is a builtin function: call it as random(...)"},
        {"compared only", "if (flag == 1) x = 0;",
         "objects[0].events.create: line 1, column 5: 'flag' is read but nothing in the game assigns or defines "
         "it"},
    };
    for (const SCase& c : cases) {
        const SPacked packed = Pack(TwoObjectGame(c.createA, ""));
        EXPECT_TRUE(packed.ok) << c.label << ": " << packed.error;
        ASSERT_EQ(1u, packed.warnings.size()) << c.label << ":\n" << Joined(packed.warnings);
        EXPECT_EQ(std::string("game.json: ") + c.expected, packed.warnings[0]) << c.label;
    }
}

// Errors and warnings of code name the place in game.json, the file the code was read from, and
// the line and column alike; an unknown function gets the nearest name a call could mean, and an
// error shows its line.
TEST_F(PackNamesTest, CodeProblemsNameTheirFileLineAndColumn)
{
    std::filesystem::create_directories(m_game / "code");
    CScratchFolder::WriteFile(m_game / "code/ctrl_kick.txt", "hp = 3;\n    instanse_create(x, y, obj_ball);");
    CScratchFolder::WriteFile(m_game / "code/scr_move.txt", "a = 1;\r\nb += \"\u00e9\" x;");
    CScratchFolder::WriteFile(m_game / "code/spawn.txt", "\n  y = spedd;");
    struct SCase {
        const char* label;
        const char* gameJson;
        const char* expected;  // the error, or the one warning when it packs
    };
    const SCase cases[] = {
        {"unknown function in an event's file",
         R"({"objects": [{"name": "obj_ball", "events": {"keypress:32": {"file": "code/ctrl_kick.txt"}}}],
             "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events.keypress:32 (code/ctrl_kick.txt): line 2, column 5: Unknown function or "
         "script: instanse_create; did you mean instance_create?\n        instanse_create(x, y, obj_ball);"},
        {"syntax error in a script's file, columns in characters",
         R"({"scripts": [{"name": "scr_move", "file": "code/scr_move.txt"}], "rooms": [{"name": "r0"}]})",
         "game.json: scripts[0] (code/scr_move.txt): line 2, column 11: Assignment operator expected.\n    "
         "b += \"\u00e9\" x;"},
        {"unknown call in game.json's own text, no name near it",
         R"({"objects": [{"name": "o", "events": {"step": "x = 1; zzqq_frob();"}}], "rooms": [{"name": "r0"}]})",
         "game.json: objects[0].events.step: line 1, column 8: Unknown function or script: zzqq_frob\n    "
         "x = 1; zzqq_frob();"},
        {"a warning names the file too",
         R"({"timelines": [{"name": "t", "moments": [{"step": 0, "file": "code/spawn.txt"}]}],
             "rooms": [{"name": "r0"}]})",
         "game.json: timelines[0].moments[0] (code/spawn.txt): line 2, column 7: 'spedd' is read but nothing in the "
         "game assigns or defines it; did you mean speed?"},
    };
    for (const SCase& c : cases) {
        const SPacked packed = Pack(c.gameJson);
        if (packed.ok) {
            ASSERT_EQ(1u, packed.warnings.size()) << c.label << ":\n" << Joined(packed.warnings);
            EXPECT_EQ(c.expected, packed.warnings[0]) << c.label;
        } else {
            EXPECT_EQ(c.expected, packed.error) << c.label;
        }
    }
}

TEST(PackNearestName, ClosestNameWithinATypoDistance)
{
    const std::vector<std::string> names = {"rm_over", "rm_start", "obj_player", "score", "speed"};
    struct SCase {
        const char* name;
        const char* nearest;
    };
    const SCase cases[] = {
        {"rm_ovr", "rm_over"},   {"rm_strat", "rm_start"}, {"obj_palyer", "obj_player"},
        {"scor", "score"},       {"Score", "score"},       {"zz", ""},
        {"health", ""},          {"rm_over", ""},          {"", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.nearest, Support_NearestName(c.name, names)) << c.name;
    EXPECT_EQ("", Support_NearestName("rm_ovr", {}));
}

// A name of more than 64 bytes gets no nearest name, however close one is: no typo of such a name
// is worth the search, and so no comparison costs more than about 64 times 64 steps.
TEST(PackNearestName, LongNamesGetNone)
{
    auto slip = [](std::string name) {
        name[name.size() / 2] = name[name.size() / 2] == 'a' ? 'b' : 'a';
        return name;
    };
    const std::string at64 = "obj_" + std::string(60, 'e');
    const std::string at65 = at64 + "x";
    const std::string huge = std::string(1000, 'q');
    struct SCase {
        std::string name;
        std::vector<std::string> candidates;
        std::string nearest;
    };
    const SCase cases[] = {
        {slip(at64), {"score", at64}, at64}, {slip(at65), {"score", at65}, ""},  {slip(huge), {huge}, ""},
        {huge + "r", {huge, "score"}, ""},   {"scor", {huge, "score"}, "score"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.nearest, Support_NearestName(c.name, c.candidates)) << c.name.size() << " bytes";
}

// The distance with a bound is the distance while it is within the bound, and one past the bound
// beyond it, whatever the lengths.
TEST(PackNearestName, BoundedEditDistance)
{
    const std::string longer(3000, 'k');
    struct SCase {
        std::string a;
        std::string b;
        size_t distance;
    };
    const SCase cases[] = {
        {"", "", 0},
        {"", "abc", 3},
        {"widht", "width", 1},
        {"rm_ovr", "rm_over", 1},
        {"obj_palyer", "obj_player", 1},
        {"kitten", "sitting", 3},
        {"abcdef", "badcfe", 3},
        {"set_name_00042", "got_name_00024", 3},
        {"ca", "abc", 3},
        {longer, longer, 0},
        {longer, longer + "kk", 2},
        {longer, "j" + longer.substr(0, 1500) + "x" + longer.substr(1502), 2},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.distance, Support_EditDistance(c.a, c.b)) << c.a.size() << " " << c.b;
        for (size_t bound = 0; bound <= 4; ++bound) {
            EXPECT_EQ(std::min(c.distance, bound + 1), Support_EditDistance(c.a, c.b, bound))
                << c.a.size() << " " << c.b.size() << " within " << bound;
            EXPECT_EQ(std::min(c.distance, bound + 1), Support_EditDistance(c.b, c.a, bound))
                << c.b.size() << " " << c.a.size() << " within " << bound;
        }
    }
}

// Only the first names read but never set, in the order of their warnings, get the nearest name:
// the search of all the game's names for each costs the game's size, so that a game of many such
// names would take a time of the square of its size.
TEST_F(PackNamesTest, OnlyTheFirstUnsetNamesGetTheNearestName)
{
    auto digits = [](size_t i) {
        std::string text = std::to_string(i);
        return std::string(3 - text.size(), '0') + text;
    };
    std::string sets;
    std::string reads;
    for (size_t i = 0; i <= kPackNearestNamesSought; ++i) {
        sets += "stock_" + digits(i) + " = 0;\n";
        reads += "x = stokc_" + digits(i) + ";\n";
    }
    // The first name again in the room's code, whose warning comes last: it keeps its suggestion.
    const SPacked packed = Pack(TwoObjectGame(sets, reads, "y = stokc_000;"));
    ASSERT_TRUE(packed.ok) << packed.error;
    ASSERT_EQ(kPackNearestNamesSought + 2, packed.warnings.size()) << Joined(packed.warnings);
    for (size_t i = 0; i <= kPackNearestNamesSought; ++i) {
        const std::string& warning = packed.warnings[i];
        EXPECT_NE(std::string::npos, warning.find("'stokc_" + digits(i) + "' is read but")) << warning;
        const bool suggested = warning.find("; did you mean stock_" + digits(i) + "?") != std::string::npos;
        EXPECT_EQ(i < kPackNearestNamesSought, suggested) << warning;
    }
    EXPECT_EQ(0u, packed.warnings.back().find("game.json: rooms[0].creation_code: line 1, column 5: 'stokc_000' is "
                                              "read but nothing in the game assigns or defines it; did you mean "
                                              "stock_000?"))
        << packed.warnings.back();
}

// A compile error on a long line quotes 80 characters of it around the column, with a caret.
TEST_F(PackNamesTest, ACompileErrorOnALongLineQuotes80CharactersOfIt)
{
    std::string filler;
    for (int i = 0; i < 10000; ++i)
        filler += "x = 1; ";
    std::filesystem::create_directories(m_game / "code");
    CScratchFolder::WriteFile(m_game / "code/long.txt", filler + "zzqq_frob();\nx = 2;");
    const SPacked packed = Pack(
        R"({"objects": [{"name": "o", "events": {"step": {"file": "code/long.txt"}}}], "rooms": [{"name": "r0"}]})");
    ASSERT_FALSE(packed.ok);
    EXPECT_EQ("game.json: objects[0].events.step (code/long.txt): line 1, column 70001: Unknown function or "
              "script: zzqq_frob\n    ..." +
                  filler.substr(filler.size() - 68) + "zzqq_frob();\n" + std::string(4 + 3 + 68, ' ') + "^",
              packed.error);
}

// Several warnings of one piece: each gets the line and column of its own read, characters of
// several bytes counting as one.
TEST_F(PackNamesTest, EachWarningOfAPieceHasItsOwnPlace)
{
    const SPacked packed = Pack(TwoObjectGame(
        "x = zqv_first;\n// \u00e9\ny = \"\u00e9\" + zqv_second + zqv_third;\n\nz = zqv_first + zqv_fourth;", ""));
    ASSERT_TRUE(packed.ok) << packed.error;
    const char* expected[] = {"line 1, column 5: 'zqv_first'", "line 3, column 11: 'zqv_second'",
                              "line 3, column 24: 'zqv_third'", "line 5, column 17: 'zqv_fourth'"};
    ASSERT_EQ(std::size(expected), packed.warnings.size()) << Joined(packed.warnings);
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(0u, packed.warnings[i].find(std::string("game.json: objects[0].events.create: ") + expected[i]))
            << packed.warnings[i];
}

// Places asked in any order: each is the line and column of its position, one past the text's
// end being the end.
TEST(PackCodeCursor, AnswersLineAndColumnForwardAndBack)
{
    const std::string text = "ab\n\u00e9c\n\nd";  // a b \n \u00e9 (2 bytes) c \n \n d
    struct SCase {
        int32_t position;
        int line;
        int column;
    };
    const SCase cases[] = {{0, 1, 1}, {2, 1, 3}, {3, 2, 1}, {5, 2, 2}, {1, 1, 2}, {7, 3, 1},
                           {8, 4, 1}, {-4, 1, 1}, {99, 4, 2}, {6, 2, 3}};
    CPackCodeCursor cursor(text);
    for (const SCase& c : cases) {
        EXPECT_EQ(cursor.LineAt(c.position), c.line) << c.position;
        EXPECT_EQ(cursor.Column(), c.column) << c.position;
    }
}

// The fixture games and the examples pack with their code compiled and no warning: what they read
// they define (fixtures whose code calls builtins not built yet pack only as source).
TEST(PackNamesFixtures, FixturesAndExamplesPackWithoutWarnings)
{
    // Every game folder (one with a game.json); fixture folders of other files are not games.
    std::vector<std::string> folders;
    const std::string fixtures = TestPath_Fixtures();
    for (const std::string& parent : {fixtures, fixtures + "/../../examples"}) {
        for (const auto& entry : std::filesystem::directory_iterator(parent)) {
            if (std::filesystem::exists(entry.path() / "game.json"))
                folders.push_back(entry.path().string());
        }
    }
    CScratchFolder out;
    int compiled = 0;
    for (const std::string& folder : folders) {
        SPacked packed = PackFolder(folder, out / "game.win");
        if (!packed.ok && packed.error.find("Unknown function or script") != std::string::npos)
            continue;
        // The shader fixture's broken shader does not compile on purpose.
        std::erase_if(packed.warnings, [](const std::string& warning) {
            return warning.find("shader 'shd_broken' does not compile here") != std::string::npos;
        });
        EXPECT_TRUE(packed.ok) << folder << ": " << packed.error;
        EXPECT_TRUE(packed.warnings.empty()) << folder << ":\n" << Joined(packed.warnings);
        compiled += packed.ok ? 1 : 0;
    }
    EXPECT_GE(compiled, 11);
}

class PackDebugInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CScratchFolder::WriteFile(
            m_game / "game.json",
            "{\"name\": \"lines\",\n"
            " \"scripts\": [{\"name\": \"scr_one\", \"source\": \"return 1;\"}],\n"
            " \"objects\": [{\"name\": \"obj_a\", \"events\": {\"step\": \"var a;\\na = 1;\\na = a / 0;\"}}],\n"
            " \"rooms\": [{\"name\": \"rm_start\"}]}\n");
    }
    CScratchFolder m_game;
    CScratchFolder m_out;
};

// Beside the data file: "DBGI" and "SCPT" with an entry per code id; the source entry holds the
// piece's text and the line table's records point into it, in code order.
TEST_F(PackDebugInfoTest, DebugFileHoldsEachPieceTextAndLineTable)
{
    const SPacked packed = PackFolder(m_game.Path(), m_out / "game.win");
    ASSERT_TRUE(packed.ok) << packed.error;
    const std::vector<uint8_t> data = ReadBytes(m_out / "game.win");
    const std::vector<uint8_t> debug = ReadBytes(m_out / "game.zkdebug");
    ASSERT_FALSE(debug.empty());
    const CPackWalker game(data);
    const CPackWalker info(debug);
    const std::vector<uint32_t> code = game.List(game.Chunk("CODE"));
    const std::vector<uint32_t> lines = info.List(info.Chunk("DBGI"));
    const std::vector<uint32_t> sources = info.List(info.Chunk("SCPT"));
    ASSERT_EQ(2u, code.size());
    ASSERT_EQ(code.size(), lines.size());
    ASSERT_EQ(code.size(), sources.size());
    const char* texts[] = {"return 1;", "var a;\na = 1;\na = a / 0;"};
    for (size_t i = 0; i < code.size(); ++i) {
        const uint32_t at = info.U32(sources[i]);
        ASSERT_TRUE(info.Inside(at, 1));
        const char* start = reinterpret_cast<const char*>(debug.data() + at);
        const std::string text(start, strnlen(start, debug.size() - at));
        EXPECT_EQ(texts[i], text);
        const uint32_t words = info.U32(lines[i]);
        ASSERT_GT(words, 0u);
        EXPECT_EQ(0u, words % 2);
        uint32_t previous = 0;
        for (uint32_t w = 0; w < words; w += 2) {
            const uint32_t codeOffset = info.U32(lines[i] + 4 + 4 * w);
            EXPECT_GE(codeOffset, previous);
            EXPECT_LT(codeOffset, game.U32(code[i] + 4));
            EXPECT_LE(info.U32(lines[i] + 8 + 4 * w), text.size());
            previous = codeOffset;
        }
    }
    // The division's line has a record of its own.
    const uint32_t last = info.U32(lines[1]) - 1;
    EXPECT_EQ(std::string(texts[1]).find("a = a / 0"), info.U32(lines[1] + 4 + 4 * last));
}

// Without the file: "--no-debug-info", code packed as source, and a data file whose name has no
// extension (the runner would look for none). A file of an earlier packing is removed.
TEST_F(PackDebugInfoTest, NoDebugFileAndNoStaleOneWhenNoneIsWanted)
{
    struct SCase {
        const char* label;
        bool debugInfo;
        bool source;
    };
    const SCase cases[] = {{"--no-debug-info", false, false}, {"--source", true, true}};
    for (const SCase& c : cases) {
        ASSERT_TRUE(PackFolder(m_game.Path(), m_out / "game.win").ok);
        ASSERT_TRUE(std::filesystem::exists(m_out / "game.zkdebug"));
        SPackRequest request;
        request.debugInfo = c.debugInfo;
        request.sourceText = c.source;
        const SPacked packed = PackFolder(m_game.Path(), m_out / "game.win", request);
        ASSERT_TRUE(packed.ok) << c.label << ": " << packed.error;
        EXPECT_TRUE(std::filesystem::exists(m_out / "game.win")) << c.label;
        EXPECT_FALSE(std::filesystem::exists(m_out / "game.zkdebug")) << c.label;
    }
    std::filesystem::remove(m_out / "game.win");
    ASSERT_TRUE(PackFolder(m_game.Path(), m_out / "plain").ok);
    EXPECT_EQ(std::vector<std::string>{"plain"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_out.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }()) << "only the data file itself";
}

// A debug-information file that cannot be written is an error that says the data file was written.
TEST_F(PackDebugInfoTest, UnwritableDebugFileIsReported)
{
    std::filesystem::create_directories(m_out / "game.zkdebug/kept");
    const SPacked packed = PackFolder(m_game.Path(), m_out / "game.win");
    EXPECT_FALSE(packed.ok);
    EXPECT_NE(std::string::npos, packed.error.find("the data file is written, but not its debug information: "
                                                   "cannot write '" +
                                                   m_out / "game.zkdebug'"))
        << packed.error;
    EXPECT_TRUE(std::filesystem::exists(m_out / "game.win"));
    EXPECT_TRUE(std::filesystem::is_directory(m_out / "game.zkdebug/kept")) << "what was there is left alone";
}

}  // namespace
