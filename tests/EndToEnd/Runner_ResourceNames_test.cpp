// The names game code reads compile to the same values whether packgame compiles the code or the
// runner compiles it from source text when it loads the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "EndToEnd/RunnerProcessSupport.h"

// Every kind of resource name reads its index (the second of each kind, 1, so that it cannot pass
// as 0); a name two kinds share reads the kind that comes first (a room before a shader); the game's
// constants (a resource name and another constant among their texts), a builtin constant the game
// redefines and one it does not, scripts and extension functions by name and called; a constant of a
// resource's name reads the resource. A name nothing defines (the fixtures pack without warnings, so
// that game is written here) reads 0, an unset variable.
TEST_F(RunnerRunGameTest, EveryNameReadsTheSameWhetherTheCodeIsPackedCompiledOrAsSource)
{
    const struct {
        const char* name;
        const char* value;
    } names[] = {
        {"spr_second", "1"},
        {"bg_second", "1"},
        {"fnt_second", "1"},
        {"snd_second", "1"},
        {"pth_second", "1"},
        {"scr_second", "1"},
        {"shd_second", "1"},
        {"shd_third", "2"},
        {"tl_second", "1"},
        {"obj_names", "1"},
        {"rm_second", "1"},
        {"shared_name", "2"},
        {"SPEED", "4"},
        {"TITLE", "names"},
        {"SUM", "9"},
        {"SHADER_CONST", "1"},
        {"ROOM_CONST", "1"},
        {"c_red", "7"},
        {"c_blue", "16711680"},
        {"vk_left", "37"},
        {"ext_join", "3"},
        {"scr_second(4)", "40"},
        {"ext_join(2, 3)", "5"},
        {"ext_first()", "first"},
        {"shader_is_compiled(shd_second)", "0"},
    };
    std::string expected;
    for (const auto& [name, value] : names)
        expected += std::string(name) + " " + value + "\n";
    const std::string unknown = m_dir + "/unknown";
    std::filesystem::create_directories(unknown);
    std::ofstream(unknown + "/game.json") << R"({"name": "unknown", "objects": [{"name": "obj_read", "events": {
        "create": "show_debug_message(\"nosuchname \" + string(nosuchname)); game_end();"}}],
        "rooms": [{"name": "room0", "instances": [{"object": "obj_read", "x": 0, "y": 0}]}]})";
    for (const CodePathRun& run : kCodeCompileRuns) {
        SCOPED_TRACE(run.name);
        const std::string game = PackFixture("resourcenames", "resourcenames.win", run.packing);
        ASSERT_FALSE(game.empty());
        std::filesystem::remove(m_dir + "/messages.txt");
        EXPECT_EQ(RunForMessages(game, run.switches), expected);
        const std::string packUnknown = ShellQuote(TestPath_Packgame()) + " " + ShellQuote(unknown) + " -o " +
                                        ShellQuote(m_dir + "/unknown.win") + run.packing + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(packUnknown.c_str()), 0);
        std::filesystem::remove(m_dir + "/messages.txt");
        EXPECT_EQ(RunForMessages(m_dir + "/unknown.win", run.switches), "nosuchname 0\n");
    }
}
