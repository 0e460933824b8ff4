// The world's frame: library steps as the update and room speeds say (never more than the cap),
// the write-back to the instances, gravity, teardown while instances still hold bodies, and the
// same positions on every run.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <box2d/box2d.h>

#include <limits>
#include <vector>

#include "Physics/PhysicsTestSupport.h"
#include "Code/Code_Stop.h"
#include "Path/Path_Main.h"
#include "Physics/Physics_Driver.h"

namespace {

class PhysicsWorldStepTest : public PhysicsWorldTest {};

// Where plain library calls put a dynamic circle of radius `radius` (metres, density 1) that
// starts at (x, y) metres after `steps` steps of 1/60 s under gravity (0, 10).
b2Vec2 LibraryFall(float x, float y, float radius, int32_t steps)
{
    b2World world(b2Vec2(0, 10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    body->CreateFixture(&circle, 1.0f);
    for (int32_t i = 0; i < steps; ++i)
        world.Step(1.0f / 60.0f, 10, 10);
    return body->GetPosition();
}

TEST_F(PhysicsWorldStepTest, AFallingCircleIsWhereTheLibraryPutsIt)
{
    const int32_t ball = MakeObject("ball", -1);
    CGameInstance* instance = Body(ball, 50, 50, Circle(8, 1));
    ASSERT_NE(Physics_ObjectOf(instance), nullptr);
    EXPECT_TRUE(Physics_ObjectOf(instance)->IsDynamic());
    Frames(60);
    const b2Vec2 expected = LibraryFall(5, 5, 0.8f, 60);
    EXPECT_FLOAT_EQ(instance->i_y, expected.y * (1.0f / kScale));
    EXPECT_FLOAT_EQ(instance->i_x, 50);
    EXPECT_NEAR(instance->i_y, 50 + 50.83, 0.01);
    // The previous position is the body's before the last frame.
    EXPECT_LT(Physics_ObjectOf(instance)->GetPreviousY(), Physics_ObjectOf(instance)->GetY());
}

TEST_F(PhysicsWorldStepTest, TheLibraryStepsAsTheSpeedsSayUpToTheCap)
{
    const struct {
        int32_t updateSpeed;
        int32_t roomSpeed;
        int32_t steps;
    } cases[] = {
        {60, 30, 2}, {60, 45, 2}, {30, 60, 1}, {60, 60, 1}, {0, 60, 0}, {-5, 60, 0},
        {60, 0, 0},  {60, -1, 0}, {1000000, 60, PHYSICS_STEPS_PER_FRAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.updateSpeed << " at room speed " << c.roomSpeed);
        m_world->SetUpdateSpeed(c.updateSpeed);
        m_world->Step(c.roomSpeed, false);
        EXPECT_EQ(m_world->LastStepCount(), c.steps);
    }
    // A paused world makes no step.
    m_world->SetUpdateSpeed(60);
    m_world->SetPaused(true);
    m_world->Step(60, false);
    EXPECT_EQ(m_world->LastStepCount(), 0);
}

// A stop request ends a frame's library steps before the next one; the world steps again once it
// is gone.
TEST_F(PhysicsWorldStepTest, AStopRequestEndsTheFramesSteps)
{
    CGameInstance* instance = Body(MakeObject("ball", -1), 50, 50, Circle(8, 1));
    m_world->SetUpdateSpeed(600);
    Code_RequestStop(CODE_STOP_SIGNAL);
    m_world->Step(60, false);
    Code_ClearStop();
    EXPECT_EQ(m_world->LastStepCount(), 0);
    EXPECT_FLOAT_EQ(instance->i_y, 50);
    m_world->Step(60, false);
    EXPECT_EQ(m_world->LastStepCount(), 10);
    EXPECT_GT(instance->i_y, 50);
}

TEST_F(PhysicsWorldStepTest, InstancesFollowTheirBodiesWithTheOffsetTurned)
{
    const int32_t thing = MakeObject("thing", -1);
    CGameInstance* instance = Create(thing, 100, 40);
    instance->i_imageangle = 90;
    ASSERT_EQ(m_world->BindFixture(Box(4, 4, 0), instance, 10, 0), 0);
    CPhysicsObject* object = Physics_ObjectOf(instance);
    // Angle 90 on screen is -pi/2 in the library; the offset (10, 0) turns to (0, -10).
    EXPECT_NEAR(object->GetRotation(), -90, 1e-4);
    EXPECT_NEAR(object->GetX(), 10.0, 1e-5);
    EXPECT_NEAR(object->GetY(), 5.0, 1e-5);
    instance->i_x = 0;
    instance->i_imageangle = 0;
    Frames(1);
    EXPECT_NEAR(instance->i_x, 100, 1e-3);
    EXPECT_NEAR(instance->i_y, 40, 1e-3);
    EXPECT_NEAR(instance->i_imageangle, 90, 1e-3);
}

TEST_F(PhysicsWorldStepTest, DensityAndTheKinematicFlagChooseTheBodyType)
{
    const int32_t thing = MakeObject("thing", -1);
    const struct {
        float density;
        bool kinematic;
        bool dynamic;
        bool isKinematic;
    } cases[] = {{0, false, false, false}, {0, true, false, true}, {1, true, true, false}, {1, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.density << (c.kinematic ? " kinematic" : ""));
        CPhysicsFixture fixture = Circle(4, c.density);
        fixture.SetKinematic(c.kinematic);
        fixture.SetLinearDamping(0.5f);
        CGameInstance* instance = Body(thing, 0, 0, fixture);
        // A second template changes neither the type nor the damping.
        CPhysicsFixture second = Box(2, 2, c.density > 0 ? 0 : 3);
        EXPECT_EQ(m_world->BindFixture(second, instance, 0, 0), 1);
        const CPhysicsObject* object = Physics_ObjectOf(instance);
        EXPECT_EQ(object->IsDynamic(), c.dynamic);
        EXPECT_EQ(object->IsKinematic(), c.isKinematic);
        EXPECT_FLOAT_EQ(object->GetLinearDamping(), 0.5f);
    }
}

// A static body given a velocity turns kinematic and moves by it; gravity does not pull it.
TEST_F(PhysicsWorldStepTest, AStaticBodyGivenAVelocityTurnsKinematic)
{
    const int32_t thing = MakeObject("thing", -1);
    CGameInstance* instance = Body(thing, 0, 0, Box(4, 4, 0));
    CPhysicsObject* object = Physics_ObjectOf(instance);
    ASSERT_TRUE(object->SetLinearVelocity(6, 0));
    EXPECT_TRUE(object->IsKinematic());
    Frames(60);
    EXPECT_NEAR(instance->i_x, 60, 1e-3);
    EXPECT_FLOAT_EQ(instance->i_y, 0);
}

TEST_F(PhysicsWorldStepTest, GravityWakesSleepersUnlessItIsZero)
{
    const int32_t ball = MakeObject("ball", -1);
    CPhysicsFixture sleeper = Circle(4, 1);
    sleeper.SetAwake(false);
    CGameInstance* instance = Body(ball, 0, 0, sleeper);
    CPhysicsObject* object = Physics_ObjectOf(instance);
    ASSERT_TRUE(object->IsSleeping());
    EXPECT_TRUE(m_world->SetGravity(0, 0));
    EXPECT_TRUE(object->IsSleeping());
    EXPECT_NE(Reported([&] { EXPECT_FALSE(m_world->SetGravity(kPhysicsNaN, 1)); }), "");
    EXPECT_TRUE(object->IsSleeping());
    EXPECT_FLOAT_EQ(m_world->GravityY(), 0);
    EXPECT_TRUE(m_world->SetGravity(0, 5));
    EXPECT_FALSE(object->IsSleeping());
}

TEST_F(PhysicsWorldStepTest, ACopyTakesTheSettingsAndNoBodies)
{
    const int32_t ball = MakeObject("ball", -1);
    Body(ball, 0, 0, Circle(4, 1));
    m_world->SetGravity(1, 2);
    m_world->SetUpdateSpeed(120);
    m_world->SetIterations(4);
    const std::unique_ptr<CPhysicsWorld> copy = CPhysicsWorld::CopyFrom(*m_world);
    EXPECT_FLOAT_EQ(copy->Scale(), kScale);
    EXPECT_EQ(copy->UpdateSpeed(), 120);
    EXPECT_EQ(copy->Iterations(), 4);
    EXPECT_FLOAT_EQ(copy->GravityX(), 1);
    EXPECT_FLOAT_EQ(copy->GravityY(), 2);
    EXPECT_EQ(copy->Library()->GetBodyCount(), 0);
    EXPECT_TRUE(copy->Objects().empty());
}

TEST_F(PhysicsWorldStepTest, ScalesThatCannotConvertAreRefused)
{
    for (const float scale : {0.0f, -0.1f, kPhysicsNaN, kPhysicsInf}) {
        SCOPED_TRACE(scale);
        EXPECT_FALSE(Physics_IsValidScale(scale));
        EXPECT_FALSE(m_world->SetScale(scale));
        EXPECT_FLOAT_EQ(m_world->Scale(), kScale);
        testing::internal::CaptureStdout();
        EXPECT_FLOAT_EQ(CPhysicsWorld(scale, 60).Scale(), 0.1f);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("is not above 0"));
    }
}

// The room of the world is not current: its world goes while the instances live on. They lose
// their bodies and freeing them later touches nothing freed.
TEST_F(PhysicsWorldStepTest, ATornDownWorldLeavesItsInstancesWithoutBodies)
{
    const int32_t ball = MakeObject("ball", -1);
    std::vector<CGameInstance*> instances;
    for (int32_t i = 0; i < 3; ++i)
        instances.push_back(Body(ball, static_cast<float>(i * 20), 0, Circle(4, 1)));
    Frames(2);
    m_world.reset();
    PhysicsTestWorld() = nullptr;
    for (CGameInstance* instance : instances)
        EXPECT_EQ(instance->physicsObject, nullptr);
    m_room.reset();  // frees the instances
}

TEST_F(PhysicsWorldStepTest, DestroyAllObjectsFreesEveryBody)
{
    const int32_t ball = MakeObject("ball", -1);
    CGameInstance* a = Body(ball, 0, 0, Circle(4, 1));
    CGameInstance* b = Body(ball, 20, 0, Circle(4, 1));
    m_world->DestroyAllObjects();
    EXPECT_EQ(a->physicsObject, nullptr);
    EXPECT_EQ(b->physicsObject, nullptr);
    EXPECT_EQ(m_world->Library()->GetBodyCount(), 0);
    Frames(1);
}

TEST_F(PhysicsWorldStepTest, FreeingAnInstanceTakesItsBodyOutOfTheWorld)
{
    const int32_t ball = MakeObject("ball", -1);
    CGameInstance* instance = Body(ball, 0, 0, Circle(4, 1));
    ASSERT_EQ(m_world->Library()->GetBodyCount(), 1);
    instance->Destroy();
    EXPECT_EQ(m_world->Library()->GetBodyCount(), 0);
    EXPECT_TRUE(m_world->Objects().empty());
    Frames(1);
}

// Boxes falling onto a ground and each other, run twice from the start.
TEST_F(PhysicsWorldStepTest, TwoRunsGiveTheSamePositions)
{
    // The boxes meet each other: the object has a Collision event with itself (its index is 0).
    const int32_t box = MakeObject("box", -1, {{EVENT_COLLISION, 0, "hits = 1;"}});
    ASSERT_EQ(box, 0);
    Prepare();
    const auto run = [&]() {
        m_world = std::make_unique<CPhysicsWorld>(kScale, 60);
        PhysicsTestWorld() = m_world.get();
        Body(box, 160, 200, Box(150, 10, 0));
        std::vector<CGameInstance*> boxes;
        for (int32_t i = 0; i < 12; ++i) {
            CPhysicsFixture fixture = Box(8, 8, 1);
            fixture.SetRestitution(0.3f);
            boxes.push_back(Body(box, static_cast<float>(100 + (i % 4) * 18 + i), static_cast<float>(40 - i * 12), fixture));
        }
        Frames(240);
        std::vector<float> places;
        for (CGameInstance* instance : boxes) {
            places.push_back(instance->i_x);
            places.push_back(instance->i_y);
            places.push_back(instance->i_imageangle);
        }
        return places;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    EXPECT_EQ(first, second);
    EXPECT_LT(first[1], 200.0f);  // resting above the ground
}

TEST_F(PhysicsWorldStepTest, TheOverlapTestPlacesSelfAndLeavesOtherWhereItIs)
{
    const int32_t thing = MakeObject("thing", -1);
    CGameInstance* self = Body(thing, 0, 0, Circle(10, 0));
    CGameInstance* other = Body(thing, 100, 0, Box(10, 10, 0));
    CGameInstance* bare = Create(thing, 100, 0);
    const struct {
        float x;
        float y;
        bool overlaps;
    } cases[] = {{0, 0, false}, {8.5f, 0, true}, {10, 0, true}, {10, 2.5f, false}, {kPhysicsNaN, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Reported([&] { EXPECT_EQ(Physics_TestOverlap(self, other, c.x, c.y, 0), c.overlaps); });
    }
    EXPECT_FALSE(Physics_TestOverlap(self, bare, 10, 0, 0));
    EXPECT_FALSE(Physics_TestOverlap(bare, other, 10, 0, 0));
}

// Path followers move before the step, even in a paused world: a static body follows its
// instance, a dynamic one stays and puts its instance back at the write-back. A room speed of 0
// moves nothing.
TEST_F(PhysicsWorldStepTest, PathFollowersMoveTheirStaticBodiesOnly)
{
    const int32_t path = Path_Add();
    Path_Get(path)->SetClosed(false);
    Path_Get(path)->AddPoint(0, 0, 100);
    Path_Get(path)->AddPoint(100, 0, 100);
    const int32_t walker = MakeObject("walker", -1);
    CGameInstance* still = Body(walker, 0, 0, Box(4, 4, 0));
    CGameInstance* heavy = Body(walker, 0, 20, Box(4, 4, 1));
    m_world->SetGravity(0, 0);
    for (CGameInstance* instance : {still, heavy})
        instance->StartPath(path, 10, 1, 0, true, 0);
    m_world->Step(0, true);
    EXPECT_FLOAT_EQ(still->i_x, 0);
    m_world->SetPaused(true);
    m_world->Step(60, true);
    EXPECT_FLOAT_EQ(still->i_x, 10);
    EXPECT_FLOAT_EQ(Physics_ObjectOf(still)->GetX(), 1);
    EXPECT_FLOAT_EQ(heavy->i_x, 10);
    EXPECT_FLOAT_EQ(Physics_ObjectOf(heavy)->GetX(), 0);
    m_world->SetPaused(false);
    m_world->Step(60, false);
    EXPECT_FLOAT_EQ(still->i_x, 10);
    EXPECT_FLOAT_EQ(heavy->i_x, 0);
    Path_FreeAll();
}

TEST_F(PhysicsWorldStepTest, TheDriverMakesWorldsThatStep)
{
    const PhysicsDriver* driver = Physics_Driver();
    ASSERT_NE(driver, g_PhysicsDriver.StandIn());
    PhysicsWorldHandle* handle = driver->worldCreate(0.1f, 60);
    ASSERT_NE(Physics_WorldOf(handle), nullptr);
    driver->worldSetGravity(handle, 0, 20);
    PhysicsWorldHandle* copy = driver->worldCopy(handle);
    EXPECT_FLOAT_EQ(Physics_WorldOf(copy)->GravityY(), 20);
    EXPECT_EQ(driver->worldStep(copy, 30, false), 2);
    EXPECT_EQ(driver->worldCopy(nullptr), nullptr);
    driver->worldDestroy(copy);
    driver->worldDestroy(handle);
}

}  // namespace
