// Where an error report says an error was raised, in a packed game run headless on the machine and
// on the tree interpreter: code that runs outside any event (a room's or an instance's creation
// code, and what it calls) is named as such, never as the event that happened to run last, and an
// event run from it, or after it, is named as that event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

constexpr char kFail[] = "show_error('boom', true);";
constexpr char kBadFixture[] = "f = physics_fixture_create(); physics_fixture_set_polygon_shape(f); "
                               "physics_fixture_add_point(f, 0, 0); physics_fixture_add_point(f, 4, 0); ";

struct SPlaceCase {
    const char* label;
    std::string roomCode;
    std::string instanceCode;  // of the room's second instance
    int exitCode;
    const char* header;  // the report's head, down to the message
};

class RunnerErrorPlaceTest : public RunnerRunGameTest {
protected:
    // A physics room of two obj_a, the second with `instanceCode`, and one obj_c, run for three steps;
    // obj_b's Create event and obj_c's Step event, once its fail is set, raise a fatal error.
    std::string Pack(const SPlaceCase& c, const char* packing)
    {
        std::string json = R"({"name": "places",
 "objects": [
  {"name": "obj_a", "events": {"create": "steps = 0;", "step": "steps += 1; if (steps > 2) game_end();"}},
  {"name": "obj_b", "events": {"create": "@FAIL"}},
  {"name": "obj_c", "events": {"create": "fail = 0;", "step": "if (fail) { @FAIL }"}}],
 "rooms": [{"name": "rm_a", "width": 64, "height": 64, "physics": {"enabled": true}, "creation_code": "@ROOM",
            "instances": [{"object": "obj_a"}, {"object": "obj_a", "creation_code": "@INSTANCE"},
                          {"object": "obj_c"}]}]}
)";
        for (const auto& [mark, code] : {std::pair<std::string, std::string>{"@FAIL", kFail},
                                         {"@ROOM", c.roomCode},
                                         {"@INSTANCE", c.instanceCode}}) {
            for (size_t at = json.find(mark); at != std::string::npos; at = json.find(mark, at + code.size()))
                json.replace(at, mark.size(), code);
        }
        const std::string folder = m_dir + "/game";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/game.json") << json;
        const std::string game = m_dir + "/places.win";
        const std::string command =
            std::string("'") + TestPath_Packgame() + "' '" + folder + "' -o '" + game + "'" + packing;
        return std::system(command.c_str()) == 0 ? game : "";
    }
};

TEST_F(RunnerErrorPlaceTest, AnErrorNamesTheCodeItWasRaisedIn)
{
    const SPlaceCase cases[] = {
        {"the room's creation code", kFail, "", 1, "FATAL ERROR in\nthe creation code\nof room rm_a:\n\n\nboom"},
        {"an instance's creation code", "", kFail, 1,
         "FATAL ERROR in\nthe creation code\nof instance 100002\nfor object obj_a:\n\n\nboom"},
        {"a fixture bound by the room's creation code", std::string(kBadFixture) + "physics_fixture_bind(f, obj_c);",
         "", 0, "ERROR in\nthe creation code\nof room rm_a:\n\n\nToo few vertices in polygon shape fixture for obj_c"},
        {"a fixture bound by an instance's creation code", "",
         std::string(kBadFixture) + "physics_fixture_bind(f, id);", 0,
         "ERROR in\nthe creation code\nof instance 100002\nfor object obj_a:\n\n\nToo few vertices in polygon "
         "shape fixture for obj_a"},
        {"an event run by a creation code", "", "instance_create(0, 0, obj_b);", 1,
         "FATAL ERROR in\naction number 1\nof Create Event\nfor object obj_b:\n\n\nboom"},
        {"an event run after the creation codes", "obj_c.fail = 1;", "x = 1;", 1,
         "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object obj_c:\n\n\nboom"},
    };
    for (const CodePathRun& path : kCodePathRuns) {
        for (const SPlaceCase& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " on the " + path.name);
            const std::string game = Pack(c, path.packing);
            ASSERT_FALSE(game.empty());
            std::vector<std::string> switches = path.switches;
            switches.insert(switches.end(), {"-output", "messages.txt", "-noerrors"});
            std::filesystem::remove(m_dir + "/messages.txt");
            const pid_t pid = Start(game, switches);
            ASSERT_GT(pid, 0);
            EXPECT_EQ(WaitForExit(pid), c.exitCode);
            const std::string messages = ReadWhole(m_dir + "/messages.txt");
            EXPECT_EQ(Count(messages, "ERROR in\n"), 1u) << messages;
            EXPECT_NE(messages.find("ERROR!!! :: " + std::string(92, '#') + "\n" + c.header), std::string::npos)
                << messages;
        }
    }
}

}  // namespace
