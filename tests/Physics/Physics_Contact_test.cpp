// Contacts and categories: fixtures meet only where an object has a Collision event with the other
// (in any bind order, up to 32 objects a world), touching pairs fire the events both ways with
// their points, a pair's manifolds of one frame merge, sensors fire once, and a body freed inside
// an event leaves nothing dangling.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "Code/Code_Stop.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_Joint.h"

namespace {

using ::testing::HasSubstr;

class PhysicsContactTest : public PhysicsWorldTest {
protected:
    // A ground (static box 150 x 10 half extents, its top at y 140) and a ball object; the ball has
    // a Collision event with the ground running `ballEvent` when it is not null.
    void MakeGroundAndBall(const char* ballEvent, const char* groundEvent = nullptr)
    {
        m_ground = MakeObject("ground", -1);
        m_ball = ballEvent != nullptr ? MakeObject("ball", -1, {{EVENT_COLLISION, m_ground, ballEvent}})
                                      : MakeObject("ball", -1);
        if (groundEvent != nullptr) {
            m_sources.emplace_back(groundEvent);
            CEvent** slot = Object_FindByIndex(m_ground)->EventSlot(EVENT_COLLISION, m_ball);
            *slot = new CEvent();
            (*slot)->Load(false, -1, m_sources.back().c_str());
        }
        Prepare();
    }
    CGameInstance* Ground() { return Body(m_ground, 160, 150, Box(150, 10, 0)); }
    CGameInstance* Ball(float x = 160, float y = 50) { return Body(m_ball, x, y, Circle(8, 1)); }

    // The numbers the events logged, in order.
    static std::vector<int64_t> Logged()
    {
        std::vector<int64_t> numbers;
        const std::string& log = WorldLog();
        for (size_t at = 0; at < log.size();) {
            numbers.push_back(std::stoll(log.substr(at)));
            at = log.find(';', at) + 1;
        }
        return numbers;
    }

    int32_t m_ground = -1;
    int32_t m_ball = -1;
};

TEST_F(PhysicsContactTest, ABallRestsOnTheGroundOnlyWithACollisionEvent)
{
    const struct {
        const char* event;
        bool rests;
    } cases[] = {{"world_log(ptest_points());", true}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rests ? "with the event" : "without");
        MakeGroundAndBall(c.event);
        Ground();
        CGameInstance* ball = Ball();
        Frames(120);
        if (c.rests) {
            EXPECT_NEAR(ball->i_y, 131.95, 0.05);
            ASSERT_FALSE(Logged().empty());
            for (const int64_t points : Logged())
                EXPECT_GE(points, 1);
        } else {
            EXPECT_GT(ball->i_y, 200);
            EXPECT_TRUE(Logged().empty());
        }
        Restart();
    }
}

TEST_F(PhysicsContactTest, TheEventsRunBothWaysWithTheContactPoints)
{
    MakeGroundAndBall("world_log(ptest_point_y(0));", "world_log(1000 + ptest_points());");
    Ground();
    Ball(160, 120);
    Frames(30);
    const std::vector<int64_t> logged = Logged();
    ASSERT_GE(logged.size(), 2u);
    // Both sides ran, each reading the same contact: its count, and a point on the ground's top.
    EXPECT_NE(std::find(logged.begin(), logged.end(), 1001), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), 140), logged.end());
}

TEST_F(PhysicsContactTest, TwoStepsOfAFrameMergeIntoOneRecord)
{
    MakeGroundAndBall("world_log(ptest_points());");
    Ground();
    Ball(160, 125);
    Frames(40);  // resting, not asleep yet
    WorldLog().clear();
    Frames(1, 30);  // two library steps of 1/60 s
    EXPECT_EQ(Logged(), (std::vector<int64_t>{2}));
}

TEST_F(PhysicsContactTest, TheStackMergesAPairAndKeepsEightManifolds)
{
    CPhysicsContactStack stack;
    b2Fixture* a = reinterpret_cast<b2Fixture*>(uintptr_t{0x1000});
    b2Fixture* b = reinterpret_cast<b2Fixture*>(uintptr_t{0x2000});
    b2Fixture* c = reinterpret_cast<b2Fixture*>(uintptr_t{0x3000});
    PhysicsManifold one;
    one.pointCount = 1;
    one.points[0] = {1, 2};
    one.normal = {0, 1};
    PhysicsManifold other = one;
    other.points[0] = {3, 4};
    other.normal = {1, 0};
    stack.Record(a, b, one);
    stack.Record(b, a, other);
    stack.Record(a, c, one);
    ASSERT_EQ(stack.Count(), 2);
    const PhysicsContactRecord* record = stack.At(0);
    EXPECT_EQ(record->manifoldCount, 2);
    EXPECT_EQ(record->PointCount(), 2);
    PhysicsPoint point;
    PhysicsPoint normal;
    ASSERT_TRUE(record->Point(1, &point, &normal));
    EXPECT_FLOAT_EQ(point.x, 3);  // the second manifold's point
    EXPECT_FLOAT_EQ(normal.x, 1);
    EXPECT_FALSE(record->Point(2, &point, &normal));
    EXPECT_FALSE(record->Point(-1, &point, &normal));
    testing::internal::CaptureStdout();
    for (int32_t i = 0; i < 10; ++i)
        stack.Record(a, b, one);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("WARNING: Too many manifolds in collision\n"));
    EXPECT_EQ(stack.At(0)->manifoldCount, PHYSICS_MANIFOLDS);
    EXPECT_EQ(stack.At(2), nullptr);
    stack.Forget(a);
    EXPECT_EQ(stack.At(0)->fixtureA, nullptr);
    EXPECT_EQ(stack.At(1)->fixtureA, nullptr);
    // A fixture made later at a forgotten one's address starts records of its own.
    stack.Record(b, a, one);
    ASSERT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.At(2)->manifoldCount, 1);
    PhysicsContactRecord popped;
    ASSERT_TRUE(stack.Pop(&popped));
    EXPECT_EQ(popped.fixtureB, a);
    // A pair popped is recorded afresh.
    stack.Record(a, b, one);
    ASSERT_TRUE(stack.Pop(&popped));
    EXPECT_EQ(popped.manifoldCount, 1);
    ASSERT_TRUE(stack.Pop(&popped));
    EXPECT_EQ(popped.fixtureB, c);  // last recorded first
    ASSERT_TRUE(stack.Pop(&popped));
    EXPECT_FALSE(stack.Pop(&popped));
}

TEST_F(PhysicsContactTest, CategoriesAndMasksDoNotDependOnTheBindOrder)
{
    for (const bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst ? "ground first" : "ball first");
        const int32_t loner = MakeObject("loner", -1);
        MakeGroundAndBall("world_log(1);");
        if (groundFirst) {
            Ground();
            Ball();
        } else {
            Ball();
            Ground();
        }
        CGameInstance* alone = Body(loner, 0, 0, Circle(4, 1));
        const int32_t groundSlot = m_world->FindCategory(m_ground);
        const int32_t ballSlot = m_world->FindCategory(m_ball);
        ASSERT_GE(groundSlot, 0);
        ASSERT_GE(ballSlot, 0);
        EXPECT_NE(m_world->Category(groundSlot).mask & m_world->Category(ballSlot).bit, 0u);
        EXPECT_NE(m_world->Category(ballSlot).mask & m_world->Category(groundSlot).bit, 0u);
        EXPECT_EQ(m_world->FindCategory(loner), -1);
        const PhysicsFixtureRecord* record = Physics_ObjectOf(alone)->Fixture(0);
        EXPECT_EQ(record->category, 0u);
        EXPECT_EQ(record->mask, 0u);
        Restart();
    }
}

// A bind refilters only the fixtures of the slots it changed: the fixtures of a slot that gained a
// bit take it, the others are left as they were (here a filter marked by hand shows a refresh), and
// the new fixture has its slot's filter.
TEST_F(PhysicsContactTest, ABindRefiltersOnlyTheSlotsItChanged)
{
    MakeGroundAndBall("world_log(1);");
    CGameInstance* first = Ball(100, 50);
    PhysicsFixtureRecord* ballRecord = Physics_ObjectOf(first)->Fixture(0);
    const int32_t ballSlot = m_world->FindCategory(m_ball);
    ASSERT_GE(ballSlot, 0);
    EXPECT_EQ(ballRecord->mask, 0u);  // the ground has no slot yet
    CGameInstance* ground = Ground();
    const int32_t groundSlot = m_world->FindCategory(m_ground);
    ASSERT_GE(groundSlot, 0);
    EXPECT_EQ(ballRecord->mask, m_world->Category(ballSlot).mask);
    EXPECT_NE(ballRecord->mask & m_world->Category(groundSlot).bit, 0u);

    constexpr uint32_t kMarked = 0x80000000u;
    PhysicsFixtureRecord* groundRecord = Physics_ObjectOf(ground)->Fixture(0);
    groundRecord->category = kMarked;
    ballRecord->mask = kMarked;
    CGameInstance* second = Ball(200, 50);
    EXPECT_EQ(groundRecord->category, kMarked);
    EXPECT_EQ(ballRecord->mask, kMarked);
    const PhysicsFixtureRecord* made = Physics_ObjectOf(second)->Fixture(0);
    EXPECT_EQ(made->category, m_world->Category(ballSlot).bit);
    EXPECT_EQ(made->mask, m_world->Category(ballSlot).mask);
    // A second fixture on a body that has one takes its slot's filter too.
    EXPECT_EQ(m_world->BindFixture(Circle(4, 1), second, 0, 0), 1);
    EXPECT_EQ(Physics_ObjectOf(second)->Fixture(1)->mask, m_world->Category(ballSlot).mask);
}

// The Collision events of one frame bind at most PHYSICS_EVENT_FIXTURES_PER_FRAME fixtures: three
// balls each asking for 100 in their first event get 128 in all, the refused binds answer -1 with
// one console line for the frame, and the next frame's events may bind again.
TEST_F(PhysicsContactTest, TheCollisionEventsOfAFrameBindABoundedNumberOfFixtures)
{
    static const TestBuiltin kGrow[] = {
        {"ptest_grow",
         [](ScriptValue* result, CGameInstance* self, CGameInstance*, int32_t, ScriptValue* args) {
             CPhysicsFixture small(9);
             small.SetCircleShape(0.2f);
             small.SetDensity(1);
             int32_t bound = 0;
             for (int32_t i = 0; i < Arg_GetInt32(&args[0], 0); ++i)
                 bound += PhysicsTestWorld()->BindFixture(small, self, 0, 0) >= 0 ? 1 : 0;
             *result = ScriptValue::Real(bound);
         },
         1},
    };
    AddMissingTestBuiltins(kGrow);
    MakeGroundAndBall("world_log(ptest_grow(100));");
    Ground();
    for (const float x : {100.0f, 160.0f, 220.0f})
        Ball(x, 125);
    std::string console;
    for (int32_t frame = 0; frame < 60 && WorldLog().empty(); ++frame)
        console = Reported([&] { Frames(1); });
    std::vector<int64_t> logged = Logged();
    std::sort(logged.begin(), logged.end());
    EXPECT_EQ(logged, (std::vector<int64_t>{0, 28, 100}));
    EXPECT_EQ(console, "physics: the Collision events of one frame may bind at most 128 fixtures\n");
    WorldLog().clear();
    Reported([&] { Frames(1); });
    logged = Logged();
    EXPECT_EQ(std::accumulate(logged.begin(), logged.end(), int64_t{0}), 128);
    // Outside the events a bind is not counted.
    EXPECT_GE(m_world->BindFixture(Circle(4, 1), Ball(300, 50), 0, 0), 0);
}

TEST_F(PhysicsContactTest, TheThirtyThirdObjectGetsNoCategoryAndMeetsNothing)
{
    std::vector<int32_t> objects;
    for (int32_t i = 0; i < PHYSICS_CATEGORIES + 1; ++i) {
        const std::string name = "thing" + std::to_string(i);
        objects.push_back(MakeObject(name.c_str(), -1));
        m_sources.emplace_back("world_log(1);");
        CEvent** slot = Object_FindByIndex(objects.back())->EventSlot(EVENT_COLLISION, objects.back());
        *slot = new CEvent();
        (*slot)->Load(false, -1, m_sources.back().c_str());
    }
    Prepare();
    for (int32_t i = 0; i < PHYSICS_CATEGORIES; ++i)
        Body(objects[static_cast<size_t>(i)], static_cast<float>(i * 100), -1000, Circle(4, 0));
    CGameInstance* last = nullptr;
    EXPECT_THAT(Reported([&] { last = Body(objects.back(), 0, 0, Box(20, 20, 0)); }),
                HasSubstr("Unable to assign a collision category for object thing32."));
    EXPECT_EQ(Physics_ObjectOf(last)->Fixture(0)->mask, 0u);
    // Two of its instances pass through each other.
    CGameInstance* faller = nullptr;
    EXPECT_NE(Reported([&] { faller = Body(objects.back(), 0, -30, Circle(4, 1)); }), "");
    EXPECT_EQ(m_world->FindCategory(objects.back()), -1);
    Frames(60);
    EXPECT_GT(faller->i_y, 0);  // through the box, whose top is at -20
    EXPECT_EQ(WorldLog(), "");
}

TEST_F(PhysicsContactTest, GroupsDecideBeforeTheMasks)
{
    const struct {
        int16_t groupA;
        int16_t groupB;
        uint32_t maskA;
        bool meet;
    } cases[] = {
        {3, 3, 0, true}, {-3, -3, 1, false}, {3, -3, 1, true}, {3, 4, 0, false}, {0, 0, 1, true}, {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        PhysicsFixtureRecord a;
        PhysicsFixtureRecord b;
        a.group = c.groupA;
        b.group = c.groupB;
        a.category = 1;
        a.mask = c.maskA;
        b.category = 1;
        b.mask = 1;
        EXPECT_EQ(Physics_ShouldCollide(a, b), c.meet) << c.groupA << " " << c.groupB << " " << c.maskA;
    }
}

TEST_F(PhysicsContactTest, ASensorFiresOnceWhenTheTouchingBegins)
{
    MakeGroundAndBall("world_log(ptest_points());");
    CPhysicsFixture sensor = Box(150, 10, 0);
    sensor.SetSensor(true);
    Body(m_ground, 160, 150, sensor);
    CGameInstance* ball = Ball();
    Frames(90);
    EXPECT_EQ(Logged().size(), 1u);
    EXPECT_GT(ball->i_y, 160);  // it fell through
}

TEST_F(PhysicsContactTest, FixtureNumbersCountFromZeroAndAreNotReused)
{
    const int32_t thing = MakeObject("thing", -1);
    CGameInstance* instance = Create(thing, 0, 0);
    CPhysicsFixture heavy = Circle(4, 2);
    heavy.SetFriction(0.5f);
    EXPECT_EQ(m_world->BindFixture(heavy, instance, 0, 0), 0);
    EXPECT_EQ(m_world->BindFixture(Box(2, 2, 0), instance, 0, 0), 1);
    CPhysicsObject* object = Physics_ObjectOf(instance);
    EXPECT_TRUE(object->IsDynamic());  // the first bind's type stays
    EXPECT_FLOAT_EQ(object->GetFriction(0), 0.5f);
    EXPECT_FLOAT_EQ(object->GetDensity(0), 2);
    EXPECT_TRUE(object->RemoveFixture(0));
    EXPECT_FALSE(object->RemoveFixture(0));
    EXPECT_FALSE(object->RemoveFixture(7));
    EXPECT_FLOAT_EQ(object->GetFriction(0), 0);
    EXPECT_FALSE(object->SetDensity(0, 1));
    EXPECT_EQ(m_world->BindFixture(heavy, instance, 0, 0), 2);
    Frames(1);
}

TEST_F(PhysicsContactTest, ABodyHoldsAtMostItsFixtureLimitAtOnce)
{
    CGameInstance* instance = Create(MakeObject("thing", -1), 0, 0);
    const CPhysicsFixture circle = Circle(4, 1);
    for (int32_t i = 0; i < PHYSICS_FIXTURES_PER_BODY; ++i)
        ASSERT_EQ(m_world->BindFixture(circle, instance, 0, 0), i);
    EXPECT_NE(Reported([&] { EXPECT_EQ(m_world->BindFixture(circle, instance, 0, 0), -1); })
                  .find("Cannot bind a fixture: the instance's body already holds 1024 fixtures"),
              std::string::npos);
    // Removing one makes room again; the numbers go on counting.
    EXPECT_TRUE(Physics_ObjectOf(instance)->RemoveFixture(5));
    EXPECT_EQ(m_world->BindFixture(circle, instance, 0, 0), PHYSICS_FIXTURES_PER_BODY);
    Frames(1);
}

// A body freed inside a Collision event: the other side's event of that pair does not run when
// the freed body is its instance's, the other pairs still run, and the bodies are gone once the
// events are over. The ground's polygon is the library's fixture A of each pair, so its event runs
// first.
TEST_F(PhysicsContactTest, ABodyFreedInAnEventWaitsForTheEventsToEnd)
{
    const struct {
        const char* what;
        const char* ballEvent;
        const char* groundEvent;
        std::vector<int64_t> logged;
    } cases[] = {
        {"the ground frees the ball", "world_log(1);", "world_log(2); ptest_drop_other();", {2, 2, 2}},
        {"the ball frees itself", "world_log(1); ptest_drop_body();", "world_log(2);", {2, 1, 2, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGroundAndBall(c.ballEvent, c.groundEvent);
        Ground();
        std::vector<CGameInstance*> balls;
        for (int32_t i = 0; i < 3; ++i)
            balls.push_back(Ball(static_cast<float>(100 + i * 40), 120));
        for (int32_t frame = 0; frame < 60 && WorldLog().empty(); ++frame)
            Frames(1);
        EXPECT_EQ(Logged(), c.logged);
        for (CGameInstance* ball : balls)
            EXPECT_EQ(ball->physicsObject, nullptr);
        EXPECT_EQ(m_world->Library()->GetBodyCount(), 1);
        Frames(5);
        Restart();
    }
}

TEST_F(PhysicsContactTest, AChainTemplateBindsTwice)
{
    MakeGroundAndBall("world_log(1);");
    CPhysicsFixture chain(5);
    chain.SetChainShape(false);
    for (const PhysicsPoint point : {PhysicsPoint{-10, 0}, PhysicsPoint{0, 1}, PhysicsPoint{10, 0}})
        ASSERT_TRUE(chain.AddPoint(point.x, point.y));
    CGameInstance* left = Body(m_ground, 100, 140, chain);
    CGameInstance* right = Body(m_ground, 300, 140, chain);
    EXPECT_NE(Physics_ObjectOf(left), Physics_ObjectOf(right));
    CGameInstance* ball = Ball(100, 100);
    Frames(90);
    EXPECT_NEAR(ball->i_y, 150 - 8, 0.5);  // on the chain's middle point, 1 m below its ends
    EXPECT_FALSE(Logged().empty());
}

TEST_F(PhysicsContactTest, NumbersThatAreNotFiniteChangeNothing)
{
    MakeGroundAndBall(nullptr);
    CGameInstance* ball = Ball();
    CPhysicsObject* object = Physics_ObjectOf(ball);
    const struct {
        const char* what;
        std::function<bool()> call;
    } cases[] = {
        {"position", [&] { return object->SetPosition(kPhysicsNaN, 1); }},
        {"rotation", [&] { return object->SetRotation(kPhysicsInf); }},
        {"velocity", [&] { return object->SetLinearVelocity(1, kPhysicsNaN); }},
        {"angular velocity", [&] { return object->SetAngularVelocity(kPhysicsNaN); }},
        {"mass", [&] { return object->SetMassProperties(kPhysicsNaN, 0, 0, 1); }},
        {"inertia below the centre's", [&] { return object->SetMassProperties(1, 10, 10, 1); }},
        {"force", [&] { return object->ApplyForce(0, 0, kPhysicsNaN, 0); }},
        {"impulse", [&] { return object->ApplyImpulse(kPhysicsInf, 0, 1, 0); }},
        {"local force", [&] { return object->ApplyLocalForce(0, 0, 0, kPhysicsInf); }},
        {"local impulse", [&] { return object->ApplyLocalImpulse(kPhysicsNaN, 0, 0, 1); }},
        {"torque", [&] { return object->ApplyTorque(kPhysicsNaN); }},
        {"angular impulse", [&] { return object->ApplyAngularImpulse(kPhysicsInf); }},
        {"friction", [&] { return object->SetFriction(0, -1); }},
        {"density", [&] { return object->SetDensity(0, kPhysicsNaN); }},
        {"restitution", [&] { return object->SetRestitution(0, kPhysicsInf); }},
        {"damping", [&] { return object->SetLinearDamping(kPhysicsNaN); }},
        {"angular damping", [&] { return object->SetAngularDamping(-1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(Reported([&] { EXPECT_FALSE(c.call()); }), "");
    }
    // A body is not made for an instance whose place is not a number.
    CGameInstance* lost = Create(m_ball, kPhysicsNaN, 0);
    EXPECT_NE(Reported([&] { EXPECT_EQ(m_world->BindFixture(Circle(4, 1), lost, 0, 0), -1); }), "");
    EXPECT_EQ(lost->physicsObject, nullptr);
    Frames(60);
    EXPECT_FLOAT_EQ(ball->i_x, 160);
    EXPECT_NEAR(ball->i_y, 50 + 50.83, 0.01);  // the fall is untouched
}

// Once a stop request stands, the library's pairing makes no new contact: a long pairing of many
// fixtures then ends without adding to the bodies' contact lists.
TEST_F(PhysicsContactTest, AStopRequestLetsNoNewContactBeMade)
{
    MakeGroundAndBall("world_log(1);");
    Ground();
    Ball(160, 135);  // overlapping the ground's top
    Code_RequestStop(CODE_STOP_SIGNAL);
    m_world->Library()->Step(1.0f / 60, 10, 10);
    Code_ClearStop();
    EXPECT_EQ(m_world->Library()->GetContactCount(), 0);
    // Without the request pairs are made again (the refused one once its fixture moves; the runner
    // ends after a request anyway).
    Ball(100, 135);
    m_world->Library()->Step(1.0f / 60, 10, 10);
    EXPECT_EQ(m_world->Library()->GetContactCount(), 1);
}

// The library locks the world while it steps, when only its contact callbacks run: a change asked
// for then is refused with the line that names that moment (a Collision event runs after the step,
// on an unlocked world).
TEST_F(PhysicsContactTest, AChangeWhileTheWorldStepsIsRefusedNamingTheStep)
{
    struct Mover : b2ContactListener {
        CPhysicsObject* object = nullptr;
        int32_t asked = 0;
        bool moved = false;
        void BeginContact(b2Contact*) override
        {
            ++asked;
            moved = moved || object->SetPosition(0, 0);
        }
    };
    // The world keeps calling its listener until it goes, after the test.
    static Mover mover;
    MakeGroundAndBall("world_log(1);");
    Ground();
    mover = Mover{};
    mover.object = Physics_ObjectOf(Ball(160, 135));  // overlapping the ground
    m_world->Library()->SetContactListener(&mover);
    const std::string console = Reported([&] { m_world->Library()->Step(1.0f / 60, 10, 10); });
    EXPECT_EQ(mover.asked, 1);
    EXPECT_FALSE(mover.moved);
    EXPECT_EQ(console, "physics: bodies, fixtures and joints cannot be changed while the world steps (in a contact "
                       "callback of the step)\n");
}

// Every refusal of a value the simulation cannot take goes one way: a console line "physics: ..."
// in our own words, and in debug mode the same words as a non-fatal error report instead.
TEST_F(PhysicsContactTest, ARefusalIsAConsoleLineAndInDebugModeAnError)
{
    // Asks for a change from inside the step, when the library has the world locked.
    struct Mover : b2ContactListener {
        CPhysicsObject* object = nullptr;
        void BeginContact(b2Contact*) override { object->SetPosition(0, 0); }
    };
    static Mover mover;  // the world keeps calling its listener until it goes
    using Refusal = std::function<void(CGameInstance* ground, CGameInstance* ball)>;
    const struct {
        const char* text;
        Refusal refuse;
    } cases[] = {
        {"the gravity must be finite numbers", [&](CGameInstance*, CGameInstance*) { m_world->SetGravity(kPhysicsNaN, 0); }},
        {"bodies, fixtures and joints cannot be changed while the world steps (in a contact callback of the step)",
         [&](CGameInstance*, CGameInstance* ball) {
             mover.object = Physics_ObjectOf(ball);
             m_world->Library()->SetContactListener(&mover);
             m_world->Library()->Step(1.0f / 60, 10, 10);
         }},
        {"a joint needs two different bodies",
         [&](CGameInstance*, CGameInstance* ball) {
             CPhysicsObject* body = Physics_ObjectOf(ball);
             EXPECT_EQ(PhysicsJoint_CreateDistance(m_world.get(), body, body, 0, 0, 10, 10, false), -1);
         }},
        {"a gear joint needs two revolute or prismatic joints of the room's world",
         [&](CGameInstance* ground, CGameInstance* ball) {
             CPhysicsObject* a = Physics_ObjectOf(ground);
             CPhysicsObject* b = Physics_ObjectOf(ball);
             const int32_t one = PhysicsJoint_CreateDistance(m_world.get(), a, b, 160, 150, 160, 135, false);
             const int32_t two = PhysicsJoint_CreateDistance(m_world.get(), a, b, 150, 150, 160, 135, false);
             ASSERT_GE(one, 0);
             ASSERT_GE(two, 0);
             EXPECT_EQ(PhysicsJoint_CreateGear(m_world.get(), a, b, PhysicsJoint_Find(one), PhysicsJoint_Find(two), 1),
                       -1);
         }},
        {"a joint's motor strength, frequency, damping ratio or length must not be below 0",
         [&](CGameInstance* ground, CGameInstance* ball) {
             EXPECT_EQ(PhysicsJoint_CreateRevolute(m_world.get(), Physics_ObjectOf(ground), Physics_ObjectOf(ball), 160,
                                                   140, 0, 0, false, -1, 0, true, false),
                       -1);
         }},
    };
    for (const auto& c : cases) {
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (debug ? " (debug mode)" : ""));
            Restart();
            MakeGroundAndBall("world_log(1);");
            CGameInstance* ground = Ground();
            CGameInstance* ball = Ball(160, 135);  // overlapping the ground
            if (debug)
                PhysicsAssert_Install();
            WorldTakeError();
            testing::internal::CaptureStdout();
            c.refuse(ground, ball);
            const std::string console = testing::internal::GetCapturedStdout();
            const std::string error = WorldTakeError();
            PhysicsAssert_Uninstall();
            if (debug) {
                // A non-fatal report ("FATAL: " would lead a fatal one), and no console line.
                EXPECT_THAT(error, HasSubstr("ERROR in"));
                EXPECT_THAT(error, testing::Not(testing::StartsWith("FATAL")));
                EXPECT_THAT(error, HasSubstr(c.text));
                EXPECT_THAT(console, testing::Not(HasSubstr("physics: ")));
            } else {
                EXPECT_EQ(error, "");
                EXPECT_EQ(console, "physics: " + std::string(c.text) + "\n");
            }
        }
    }
}

}  // namespace
