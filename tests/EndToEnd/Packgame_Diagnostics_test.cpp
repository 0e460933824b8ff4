// packgame and the runner as a user runs them: a run-time error of a packed game names its line,
// and a typo of a resource name is warned about when the game is packed.
#include "TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EndToEnd/EndToEnd_Run.h"
#include "Support/SupportTestFolder.h"

namespace {

class PackgameDiagnosticsTest : public ::testing::Test {
protected:
    // Writes game.json into the game folder; answers the folder.
    std::string Game(const std::string& gameJson)
    {
        CScratchFolder::WriteFile(m_dir / "game.json", gameJson);
        return m_dir.Path();
    }
    RunResult Pack(const std::string& options)
    {
        return RunCommand(ShellQuote(TestPath_Packgame()) + " " + ShellQuote(m_dir.Path()) + " -o " +
                          ShellQuote(m_dir / "game.win") + options);
    }
    // Runs the packed game headless until it ends by itself.
    RunResult Run()
    {
        return RunCommand("cd " + ShellQuote(m_dir.Path()) +
                          " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                          "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 XDG_DATA_HOME=" +
                          ShellQuote(m_dir / "data") + " TMPDIR=" + ShellQuote(m_dir.Path()) + " timeout 120 " +
                          ShellQuote(TestPath_Runner()) + " -game game.win");
    }
    CScratchFolder m_dir;
};

// The Step event divides by zero on its third line: the fatal error names that line and its text
// when the debug information is beside the data file, and only the code's name without it.
TEST_F(PackgameDiagnosticsTest, PackedGameErrorNamesTheLineOfTheDivision)
{
    Game("{\"name\": \"divide\",\n"
         " \"objects\": [{\"name\": \"obj_a\", \"events\": {\"create\": \"d = 0;\",\n"
         "   \"step\": \"var a;\\na = 1;\\na = a / d;\\nshow_debug_message(a);\"}}],\n"
         " \"rooms\": [{\"name\": \"rm_start\", \"instances\": [{\"object\": \"obj_a\", \"x\": 0, \"y\": 0}]}]}\n");
    const RunResult packed = Pack("");
    ASSERT_EQ(0, packed.exitCode) << packed.output;
    EXPECT_EQ("", packed.output);
    ASSERT_TRUE(std::filesystem::exists(m_dir / "game.zkdebug"));
    RunResult run = Run();
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Divide by zero\n at Object.obj_a.Step.0 (line 3) - a = a / d;\n"))
        << run.output;

    ASSERT_EQ(0, Pack(" --no-debug-info").exitCode);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "game.zkdebug"));
    run = Run();
    EXPECT_EQ(1, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("Divide by zero\nat Object.obj_a.Step.0\n")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("(line ")) << run.output;
}

// The warning goes to the standard error with the place and the name meant, and the data file is
// written; with --warnings-as-errors packgame fails and writes nothing.
TEST_F(PackgameDiagnosticsTest, TypoOfARoomNameIsWarnedAndCanFailThePacking)
{
    Game("{\"name\": \"typo\",\n"
         " \"objects\": [{\"name\": \"obj_a\", \"events\": {\"create\": \"room_goto(rm_ovr);\"}}],\n"
         " \"rooms\": [{\"name\": \"rm_start\"}, {\"name\": \"rm_over\"}]}\n");
    const RunResult warned = Pack("");
    EXPECT_EQ(0, warned.exitCode) << warned.output;
    EXPECT_EQ("packgame: warning: game.json: objects[0].events.create: line 1, column 11: 'rm_ovr' is read but "
              "nothing in the game assigns or defines it; did you mean rm_over?\n"
              "packgame: 1 warning\n",
              warned.output);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "game.win"));

    std::filesystem::remove(m_dir / "game.win");
    const RunResult failed = Pack(" --warnings-as-errors");
    EXPECT_EQ(1, failed.exitCode) << failed.output;
    EXPECT_NE(std::string::npos, failed.output.find("packgame: error: game.json: objects[0].events.create: line 1, "
                                                    "column 11: 'rm_ovr'"))
        << failed.output;
    EXPECT_NE(std::string::npos, failed.output.find("packgame: error: 1 warning(s) treated as errors"))
        << failed.output;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "game.win"));

    // The last line is the one docs/programs.md gives, word for word.
    std::ifstream page(std::string(TestPath_Fixtures()) + "/../../docs/programs.md");
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    const std::string lead = "the last line `";
    const size_t start = text.find(lead + "packgame: error: N ");
    ASSERT_NE(start, std::string::npos);
    std::string documented = text.substr(start + lead.size(), text.find('`', start + lead.size()) - start - lead.size());
    documented.replace(documented.find(" N "), 3, " 1 ");
    ASSERT_GE(failed.output.size(), documented.size() + 1);
    EXPECT_EQ(documented + "\n", failed.output.substr(failed.output.size() - documented.size() - 1));
}

// Every warning is listed in the order of the code, and the count closes the output.
TEST_F(PackgameDiagnosticsTest, SeveralWarningsEndWithTheirCount)
{
    Game("{\"name\": \"typos\",\n"
         " \"objects\": [{\"name\": \"obj_a\", \"events\": {\"create\": \"a = spedd;\\nroom_goto(rm_ovr);\"}}],\n"
         " \"rooms\": [{\"name\": \"rm_start\"}, {\"name\": \"rm_over\"}]}\n");
    const RunResult warned = Pack("");
    EXPECT_EQ(0, warned.exitCode) << warned.output;
    const size_t first = warned.output.find("'spedd' is read");
    const size_t second = warned.output.find("'rm_ovr' is read");
    EXPECT_NE(std::string::npos, first) << warned.output;
    EXPECT_NE(std::string::npos, second) << warned.output;
    EXPECT_LT(first, second) << warned.output;
    const std::string count = "packgame: 2 warnings\n";
    ASSERT_GE(warned.output.size(), count.size()) << warned.output;
    EXPECT_EQ(count, warned.output.substr(warned.output.size() - count.size())) << warned.output;
}

// A mistake in game.json is one error line, marked as such as warnings are, with the name meant
// when one is close; a key event given a letter says what to write.
TEST_F(PackgameDiagnosticsTest, MistakesInGameJsonAreErrorLinesWithTheNameMeant)
{
    const struct {
        const char* gameJson;
        const char* output;
    } cases[] = {
        {R"({"rooms": [{"name": "rm", "color": 0}]})",
         "packgame: error: game.json: rooms[0]: unknown key 'color'; did you mean colour?\n"},
        {R"({"objects": [{"name": "obj", "events": {"stepp": ""}}], "rooms": [{"name": "rm"}]})",
         "packgame: error: game.json: objects[0].events: unknown event type 'stepp'; did you mean step?\n"},
        {R"({"objects": [{"name": "obj", "events": {"keypress:A": ""}}], "rooms": [{"name": "rm"}]})",
         "packgame: error: game.json: objects[0].events: event 'keypress:A': keys are numbers, not names: A is 65, "
         "as 'keypress:65' (the key numbers are listed in docs/events.md)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameJson);
        Game(c.gameJson);
        const RunResult packed = Pack("");
        EXPECT_EQ(1, packed.exitCode);
        EXPECT_EQ(c.output, packed.output);
        EXPECT_FALSE(std::filesystem::exists(m_dir / "game.win"));
    }
}

// An object's polygon that the runner could not make a body of is refused when packed, naming the
// key and the fault; the same points listed clockwise pack, and the runner makes the body and
// runs the first step.
TEST_F(PackgameDiagnosticsTest, APolygonTheRunnerRefusesIsRefusedWhenPacked)
{
    const auto game = [&](const std::string& points) {
        std::filesystem::copy_file(std::string(TestPath_Fixtures()) + "/physics_fall/ball.png", m_dir / "ball.png",
                                   std::filesystem::copy_options::overwrite_existing);
        return Game("{\"name\": \"wedge\",\n"
                    " \"sprites\": [{\"name\": \"spr_ball\", \"frames\": [\"ball.png\"]}],\n"
                    " \"objects\": [{\"name\": \"obj_wedge\", \"sprite\": \"spr_ball\",\n"
                    "   \"physics\": {\"enabled\": true, \"shape\": \"shape\", \"density\": 1, \"points\": " +
                    points +
                    "},\n"
                    "   \"events\": {\"step\": \"show_debug_message('stepped'); game_end();\"}}],\n"
                    " \"rooms\": [{\"name\": \"rm\", \"physics\": {\"enabled\": true},\n"
                    "   \"instances\": [{\"object\": \"obj_wedge\", \"x\": 50, \"y\": 50}]}]}\n");
    };
    const struct {
        const char* points;
        const char* fault;
    } refused[] = {
        {"[[0, -16], [-16, 16], [16, 16]]", "the shape is ordered anti-clockwise on the screen"},
        {"[[0, -16], [16, 16], [0, 0], [-16, 16]]", "the shape is not convex"},
        {"[[0, -16], [0, 0], [0, 16]]", "the shape has points 0, 1 and 2 on one line"},
        {"[[0, 0], [0.001, 0], [0, 0.001]]", "the shape has no area"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.points);
        game(c.points);
        const RunResult packed = Pack("");
        EXPECT_EQ(1, packed.exitCode) << packed.output;
        EXPECT_NE(std::string::npos,
                  packed.output.find(std::string("game.json: objects[0].physics.points: ") + c.fault + "; "))
            << packed.output;
        EXPECT_FALSE(std::filesystem::exists(m_dir / "game.win"));
    }

    game("[[0, -16], [16, 16], [-16, 16]]");
    const RunResult packed = Pack("");
    ASSERT_EQ(0, packed.exitCode) << packed.output;
    const RunResult run = Run();
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("stepped")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("ERROR")) << run.output;
}

// A polygon made in code names its fixture and which fault its points have, once.
TEST_F(PackgameDiagnosticsTest, APolygonMadeInCodeNamesItsFault)
{
    std::filesystem::copy_file(std::string(TestPath_Fixtures()) + "/physics_fall/ball.png", m_dir / "ball.png");
    Game("{\"name\": \"made\",\n"
         " \"sprites\": [{\"name\": \"spr_ball\", \"frames\": [\"ball.png\"]}],\n"
         " \"objects\": [{\"name\": \"obj_maker\", \"sprite\": \"spr_ball\", \"events\": {\"create\":\n"
         "   \"fix = physics_fixture_create(); physics_fixture_set_polygon_shape(fix);\\n"
         "physics_fixture_add_point(fix, 0, 0); physics_fixture_add_point(fix, 8, 0);\\n"
         "physics_fixture_add_point(fix, 16, 0);\"}}],\n"
         " \"rooms\": [{\"name\": \"rm\", \"physics\": {\"enabled\": true},\n"
         "   \"instances\": [{\"object\": \"obj_maker\", \"x\": 50, \"y\": 50}]}]}\n");
    ASSERT_EQ(0, Pack("").exitCode);
    const RunResult run = Run();
    EXPECT_NE(std::string::npos,
              run.output.find("ERROR: The polygon shape for fixture 1 has points 0, 1 and 2 on one line"))
        << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("concave")) << run.output;
    // One report: the fault, and what becomes of the points.
    EXPECT_NE(std::string::npos, run.output.find("on one line; the point is kept, and a bind makes the convex hull"))
        << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("must be a polygon shape")) << run.output;
}

}  // namespace
