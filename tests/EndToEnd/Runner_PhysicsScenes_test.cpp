// Packed games that drive their physics rooms through the physics builtins, run headless (10
// pixels a metre, gravity (0, 10), room speed 60): a revolute pendulum swings where the physics
// library alone puts it (a refused gear joint is a line of the debug console, not of the game's
// output), particle groups fill their shapes, flow, hold together or stay put as their flags say,
// and a second run of each game prints the same.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

// Where plain library calls put the game's pendulum bob (metres: a static circle of radius 0.4 at
// (12.8, 4), a circle of radius 0.8 and density 0.5 at (17.8, 4), a revolute joint at the anchor's
// centre) after `steps` steps of 1/60 s with 10 iterations; pixels.
b2Vec2 LibraryPendulum(int32_t steps)
{
    b2World world(b2Vec2(0, 10));
    b2BodyDef anchorDef;
    anchorDef.position.Set(12.8f, 4);
    b2Body* anchor = world.CreateBody(&anchorDef);
    b2CircleShape small;
    small.m_radius = 0.4f;
    anchor->CreateFixture(&small, 0);
    b2BodyDef bobDef;
    bobDef.type = b2_dynamicBody;
    bobDef.position.Set(17.8f, 4);
    b2Body* bob = world.CreateBody(&bobDef);
    b2CircleShape circle;
    circle.m_radius = 0.8f;
    b2FixtureDef bobFixture;
    bobFixture.shape = &circle;
    bobFixture.density = 0.5f;
    bobFixture.friction = 0.2f;
    bob->CreateFixture(&bobFixture);
    b2RevoluteJointDef joint;
    joint.Initialize(anchor, bob, b2Vec2(12.8f, 4));
    world.CreateJoint(&joint);
    for (int32_t i = 0; i < steps; ++i)
        world.Step(1.0f / 60.0f, 10, 10);
    return b2Vec2(bob->GetPosition().x * 10, bob->GetPosition().y * 10);
}

// The number a line "<label>: <number>" of the messages gives; NaN without it.
double SaidNumber(const std::string& messages, const std::string& label)
{
    const size_t at = messages.find(label + ": ");
    return at == std::string::npos ? std::nan("") : std::stod(messages.substr(at + label.size() + 2));
}

class RunnerPhysicsScenesTest : public RunnerRunGameTest {
protected:
    // Runs the game to its end; its messages (the "-output" file), the debug console's file in
    // m_debug. A refused call is a non-fatal error, which the console shows: only sanitizer reports
    // fail the run.
    std::string Run(const std::string& game)
    {
        std::filesystem::remove(m_dir + "/messages.txt");
        std::filesystem::remove(m_dir + "/debug.log");
        const pid_t pid = Start(game, {"-output", "messages.txt", "-noerrors"});
        EXPECT_GT(pid, 0);
        if (pid <= 0)
            return "";
        EXPECT_EQ(WaitForExit(pid), 0);
        m_console = ReadWhole(m_dir + "/out.txt");
        for (const char* failure : {"Sanitizer", "runtime error"})
            EXPECT_EQ(m_console.find(failure), std::string::npos) << failure << "\n" << m_console;
        m_debug = ReadWhole(m_dir + "/debug.log");
        return ReadWhole(m_dir + "/messages.txt");
    }

    std::string m_console;
    std::string m_debug;
};

// What each line of the messages says before its ": ".
std::vector<std::string> Labels(const std::string& messages)
{
    std::vector<std::string> labels;
    for (size_t at = 0; at < messages.size();) {
        const size_t end = messages.find('\n', at);
        const std::string line = messages.substr(at, end - at);
        labels.push_back(line.substr(0, line.find(": ")));
        at = end == std::string::npos ? messages.size() : end + 1;
    }
    return labels;
}

TEST_F(RunnerPhysicsScenesTest, AJointedPendulumSwingsAsTheLibraryPutsIt)
{
    const std::string game = PackFixture("physics_joints", "physics_joints.win");
    ASSERT_FALSE(game.empty());
    const std::string first = Run(game);
    // The output file holds the game's own lines; the refused gear joint is the run-time's
    // diagnostic, in the debug console's file.
    EXPECT_EQ(Labels(first), (std::vector<std::string>{"joint made", "gear over a distance joint",
                                                       "bob x after 30 steps (thousandths)",
                                                       "bob y after 30 steps (thousandths)",
                                                       "bob x after 120 steps (thousandths)",
                                                       "bob y after 120 steps (thousandths)"}))
        << first;
    EXPECT_NE(first.find("joint made: 1\ngear over a distance joint: -1\n"), std::string::npos) << first;
    EXPECT_NE(m_debug.find("physics: a gear joint needs two revolute or prismatic joints of the room's world\n"),
              std::string::npos)
        << m_debug;
    EXPECT_EQ(first.find("ERROR"), std::string::npos) << first;
    for (const int32_t steps : {30, 120}) {
        const b2Vec2 expected = LibraryPendulum(steps);
        const std::string after = " after " + std::to_string(steps) + " steps (thousandths)";
        EXPECT_NEAR(SaidNumber(first, "bob x" + after) / 1000, expected.x, 0.002) << first;
        EXPECT_NEAR(SaidNumber(first, "bob y" + after) / 1000, expected.y, 0.002) << first;
    }
    // The same game gives the same positions on every run.
    EXPECT_EQ(Run(game), first);
}

TEST_F(RunnerPhysicsScenesTest, ParticleGroupsFillTheirShapesAndFlowHoldOrStayAsTheirFlagsSay)
{
    const std::string game = PackFixture("physics_particles", "physics_particles.win");
    ASSERT_FALSE(game.empty());
    const std::string first = Run(game);
    // A box of half extents 50 at a radius of 5 is a lattice of 13 x 13; a zombie goes at the first
    // step; the data lands where the buffer's position was and leaves it there; the water spreads
    // past 1.5 times its width without falling through the floor; the rigid block keeps its
    // shape; the wall particle does not move.
    for (const char* line : {"water particles: 169\n", "zombie gone after one step: 1\n", "data answer: -1\n",
                             "position kept: 1\n", "first record (flags, category): 0 1\n",
                             "water wider than 150: 1\n", "water above the floor: 1\n", "rigid width kept: 1\n",
                             "rigid above the floor: 1\n", "wall particle kept: 1\n"})
        EXPECT_NE(first.find(line), std::string::npos) << line << first;
    EXPECT_EQ(m_console.find("ERROR"), std::string::npos) << m_console;
    EXPECT_EQ(Run(game), first);
}

}  // namespace
