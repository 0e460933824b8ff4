// packgame refuses a key given twice in one object of game.json, which the JSON reader would keep
// only the last value of, naming the key's path and both lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Support/SupportTestFolder.h"
#include "packgame/Pack_Game.h"
#include "packgame/Pack_JsonKeys.h"

namespace {

using namespace packgame;

// Packs the game.json text in a folder of its own: the error, "" when it packed.
std::string PackError(const std::string& gameJson)
{
    CScratchFolder folder;
    std::ofstream(folder.Path() + "/game.json", std::ios::binary) << gameJson;
    SPackRequest request;
    request.gameDir = folder.Path();
    request.outFile = folder.Path() + "/game.win";
    std::string error;
    const bool packed = Pack_Game(request, error);
    EXPECT_EQ(packed, std::filesystem::exists(request.outFile));
    return packed ? "" : error;
}

}  // namespace

TEST(PackJsonKeysTest, AKeyGivenTwiceInOneObjectIsRefusedWithItsPathAndBothLines)
{
    const struct {
        const char* label;
        const char* gameJson;
        const char* error;  // "" when the game packs
    } cases[] = {
        {"two create events of one object",
         "{\"name\": \"g\",\n"
         " \"objects\": [{\"name\": \"o\", \"events\": {\n"
         "    \"create\": \"a = 1;\",\n"
         "    \"step\": \"\",\n"
         "    \"create\": \"b = 2;\"}}],\n"
         " \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: objects[0].events.create: key given twice (line 5, first at line 3)"},
        {"a second top-level name, after a value of many lines",
         "{\"name\": \"first\",\n"
         " \"rooms\": [\n"
         "   {\"name\": \"r0\"}\n"
         " ],\n"
         " \"name\": \"second\"}",
         "game.json: name: key given twice (line 5, first at line 1)"},
        {"in an array's element on one line", R"({"rooms": [{"name": "r0"}, {"name": "r1", "width": 8, "width": 9}]})",
         "game.json: rooms[1].width: key given twice (line 1, first at line 1)"},
        {"a constant", "{\"constants\": {\"SPEED\": 1,\n\"SPEED\": 2}, \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: constants.SPEED: key given twice (line 2, first at line 1)"},
        {"spelt with an escape", "{\"name\": \"a\", \"na\\u006de\": \"b\", \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: name: key given twice (line 1, first at line 1)"},
        {"the first of two, in the text's order",
         "{\"rooms\": [{\"name\": \"r0\", \"speed\": 30,\n\"speed\": 60}],\n\"rooms\": []}",
         "game.json: rooms[0].speed: key given twice (line 2, first at line 1)"},
        {"after comments and a single-quoted key",
         "{/* \"rooms\": */ 'rooms': [{\"name\": \"r0\"}], // \"x\"\n\"rooms\": []}",
         "game.json: rooms: key given twice (line 2, first at line 1)"},
        // Two keys that name one event: both as written, with their lines.
        {"one key number written two ways",
         "{\"objects\": [{\"name\": \"o\", \"events\": {\n"
         "    \"keypress:32\": \"\",\n"
         "    \"keypress:032\": \"\"}}],\n"
         " \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: objects[0].events: event 'keypress:032' (line 3) is given twice: 'keypress:32' (line 2) is the "
         "same event"},
        {"step with and without its subtype, in the second object",
         "{\"objects\": [{\"name\": \"a\", \"events\": {\"step\": \"\"}},\n"
         "  {\"name\": \"b\", \"events\": {\"step\": \"\",\n"
         "\n"
         "    \"step:0\": \"\"}}],\n"
         " \"rooms\": [{\"name\": \"r0\"}]}",
         "game.json: objects[1].events: event 'step:0' (line 4) is given twice: 'step' (line 2) is the same event"},
        // Each of these gives every key once.
        {"one key in several objects and levels",
         R"({"name": "g", "objects": [{"name": "a"}, {"name": "b"}], "rooms": [{"name": "r0"}]})", ""},
        {"a key's text inside a value and inside a comment",
         "{\"name\": \"g\", /* \"name\": */ \"objects\": [{\"name\": \"o\", \"events\": {\"create\": \"x = 1; // "
         "\\\"name\\\": 2\"}}],\n"
         " // \"name\": \"again\"\n"
         " \"rooms\": [{\"name\": \"r0\",}],}",
         ""},
        {"keys that differ in case", R"({"name": "g", "Name": "h", "rooms": [{"name": "r0"}]})",
         "game.json: unknown key 'Name'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string error = PackError(c.gameJson);
        if (c.error[0] == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
}

// The walk ends on any text, also one the JSON reader would refuse: every cut of a game.json with
// comments, escapes and nesting, and texts of stray characters.
TEST(PackJsonKeysTest, TheWalkEndsOnTextsCutAnywhere)
{
    const std::string whole = "{\"name\": \"g\", /* c */ 'a\\u00e9\\ud83d\\ude00': [1, {\"b\": [true, null]},], // d\n"
                              " \"objects\": [{\"name\": \"o\", \"events\": {\"create\": \"x = \\\"}\\\";\"}}],\n"
                              " \"name\": \"again\"}";
    SPackRepeatedKey repeated;
    ASSERT_TRUE(Pack_FindRepeatedKey(whole, repeated));
    EXPECT_EQ(repeated.path, "name");
    EXPECT_EQ(repeated.line, 3u);
    // Cut before the second "name" is whole, no key is found twice.
    const size_t second = whole.rfind("\"name\"") + 6;
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(Pack_FindRepeatedKey(whole.substr(0, size), repeated), size >= second) << size;
    for (const char* text :
         {"}", "]", ":", "{:", "{\"a\" 1}", "[,,]", "{\"a\":}", "[}", "{\"a\\", "\"", "/*", "{1: 2}"})
        Pack_FindRepeatedKey(text, repeated);
}

// The path names each array's element by its own index, after arrays nested in it and at any
// depth, and a key by the key it is under.
TEST(PackJsonKeysTest, ThePathOfTheRepeatedKeyNamesEachLevel)
{
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"a": [[0, {"k": 1, "k": 2}]]})", "a[0][1].k"},
        {R"({"a": [{"b": [1, [2, 3], 4]}, {"c": 1, "c": 2}]})", "a[1].c"},
        {R"([{"x": 1}, [], {"y": {"z": [0, 0, {"w": 1, "w": 2}]}}])", "[2].y.z[2].w"},
        {R"({"": {"k": 1, "k": 2}})", "k"},
        {R"({"p": {"q": 1}, "r": {"s": {}, "t": 1, "t": 2}})", "r.t"},
    };
    for (const auto& c : cases) {
        SPackRepeatedKey repeated;
        ASSERT_TRUE(Pack_FindRepeatedKey(c.text, repeated)) << c.text;
        EXPECT_EQ(repeated.path, c.path) << c.text;
    }
}

// The line of a key is found by the path of its object, as errors name it.
TEST(PackJsonKeysTest, TheLineOfAKeyIsFoundByItsPath)
{
    const std::string text = "{\"objects\": [{\"events\": {\"step\": 1}},\n"
                             "  {\"events\": {\"create\": 1,\n"
                             "     \"step\": 2}}],\n"
                             " \"step\": 3}";
    const struct {
        const char* path;
        const char* key;
        size_t line;
    } cases[] = {
        {"objects[0].events", "step", 1},   {"objects[1].events", "step", 3},
        {"objects[1].events", "create", 2}, {"", "step", 4},
        {"objects[2].events", "step", 0},   {"objects[0].events", "draw", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pack_KeyLine(text, c.path, c.key), c.line) << c.path << " " << c.key;
}
