// A packed game whose script makes the room's physics world and binds fixtures run headless: the
// bodies fall as the room's own physics would move them, a force that is not a finite number is
// refused with its message and changes nothing, and the overlap and removal builtins answer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

TEST_F(RunnerRunGameTest, AScriptMadeWorldMovesTheBodiesItsBuiltinsBind)
{
    const std::string game = PackFixture("physics_builtins", "physics_builtins.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game, {"-noerrors", "-output", "messages.txt"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid), 0);
    const std::string out = ReadWhole(m_dir + "/out.txt");
    for (const char* failure : {"Sanitizer", "runtime error"})
        EXPECT_EQ(out.find(failure), std::string::npos) << failure << "\n" << out;
    const std::string messages = ReadWhole(m_dir + "/messages.txt");
    // The refusals are reported, between the lines the game says ("> " first).
    EXPECT_NE(messages.find("\nInstance 123456 is not valid.\n"), std::string::npos) << messages;
    EXPECT_NE(messages.find("\nphysics_apply_force: argument 3 is not a finite number\n"), std::string::npos)
        << messages;
    std::istringstream lines(messages);
    std::string said;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("> ", 0) == 0)
            said += line.substr(2) + "\n";
    }
    // 50.83 pixels in 60 steps is where the library puts a body dropped at 10 pixels a metre.
    EXPECT_EQ(said, "bound: 0\n"
                    "bound again: -1\n"
                    "pushed fell: 50.83\n"
                    "plain fell: 50.83\n"
                    "overlaps itself far away: 1\n"
                    "overlaps the plain ball there: 1\n"
                    "overlaps it beside: 0\n"
                    "density: 0.50\n"
                    "removed: 1\n"
                    "removed again: 0\n");
}

}  // namespace
