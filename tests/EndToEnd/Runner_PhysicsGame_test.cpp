// A packed game whose room has physics (10 pixels a metre, gravity (0, 10), room speed 60) run
// headless: instances follow their bodies, a ball without a Collision event falls through a
// static ground, as does a box whose only Collision event is with the balls, while a ball with one
// (even an empty one) comes to rest there, and a second run prints the same; an error
// in making a body at room start names where it was raised.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <string>

#include "EndToEnd/RunnerProcessSupport.h"

namespace {

// Where plain library calls put the game's resting ball (metres: radius 0.8 dropped from (20, 5),
// density 0.5, restitution 0, onto a static box of half extents (12.8, 0.8) at (12.8, 14.8) with
// restitution 0.1, friction 0.2 both) after `steps` steps of 1/60 s with 10 iterations; pixels.
float LibraryRestingY(int32_t steps)
{
    b2World world(b2Vec2(0, 10));
    b2BodyDef groundDef;
    groundDef.position.Set(12.8f, 14.8f);
    b2PolygonShape box;
    box.SetAsBox(12.8f, 0.8f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &box;
    groundFixture.friction = 0.2f;
    groundFixture.restitution = 0.1f;
    world.CreateBody(&groundDef)->CreateFixture(&groundFixture);
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.position.Set(20, 5);
    b2Body* ball = world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = 0.8f;
    b2FixtureDef ballFixture;
    ballFixture.shape = &circle;
    ballFixture.density = 0.5f;
    ballFixture.friction = 0.2f;
    ball->CreateFixture(&ballFixture);
    for (int32_t i = 0; i < steps; ++i)
        world.Step(1.0f / 60.0f, 10, 10);
    return ball->GetPosition().y * 10;
}

// The number a line "<label>: <number>" of the messages gives; -1 without it.
double Number(const std::string& messages, const std::string& label)
{
    const size_t at = messages.find(label + ": ");
    return at == std::string::npos ? -1 : std::stod(messages.substr(at + label.size() + 2));
}

TEST_F(RunnerRunGameTest, APhysicsRoomMovesItsInstancesWithTheirBodies)
{
    const std::string game = PackFixture("physics_fall", "physics_fall.win");
    ASSERT_FALSE(game.empty());
    const std::string first = RunForMessages(game, {"-noerrors"});
    const std::string resting = "resting at (thousandths)";
    const double restingY = Number(first, resting) / 1000;
    // The ball stops on the ground's top (140, less the polygon's skin of 0.1 px) within the
    // library's slop, where the library alone puts it.
    EXPECT_NEAR(restingY, LibraryRestingY(240), 0.002) << first;
    EXPECT_NEAR(restingY, 140 - 0.1 - 8, 0.15);
    std::string others = first;
    others.erase(others.find(resting), others.find('\n', others.find(resting)) - others.find(resting) + 1);
    EXPECT_EQ(others, "fallen after 60 steps: 50.83\n"
                      "body y in pixels: 50.83\n"
                      "contact points at least 1: 1\n"
                      "contact point on the ground's top: 1\n"
                      "through the ground: 1\n"
                      "a box meeting only fallers through the ground: 1\n"
                      "dynamic: 1\n"
                      "an empty event resting: 1\n");
    // The same game gives the same positions on every run.
    std::filesystem::remove(m_dir + "/messages.txt");
    EXPECT_EQ(RunForMessages(game, {"-noerrors"}), first);
}

// An error raised while the room makes an instance's body, before any event of that instance ran,
// names that work and the instance, not the event run (or compiled) last.
TEST_F(RunnerRunGameTest, AnErrorMakingABodyAtRoomStartNamesTheBodyAndItsInstance)
{
    const std::string game = PackFixture("physics_outside", "physics_outside.win");
    ASSERT_FALSE(game.empty());
    const pid_t pid = Start(game, {"-output", "messages.txt", "-noerrors"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitForExit(pid), 0);
    const std::string messages = ReadWhole(m_dir + "/messages.txt");
    EXPECT_NE(messages.find("ERROR in\n"
                            "the making of the physics body\n"
                            "of instance 100002\n"
                            "for object obj_ball:\n\n\n"
                            "Image scale for physics object using circle collision should not vary across axes"),
              std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("Step Event"), std::string::npos) << messages;
    EXPECT_NE(messages.find("made 1\n"), std::string::npos) << messages;
}

}  // namespace
