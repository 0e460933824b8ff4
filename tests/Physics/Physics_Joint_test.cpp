// Joints: a pendulum where plain library calls put it, the value codes by kind, gear joints over
// revolute and prismatic joints only and gone before them, joints going with their bodies and
// their world, and hostile values refused with a message.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Physics/Box2D/Physics_JointBox2D.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_Joint.h"

namespace {

// Drives joints through the PhysicsJoint functions: making them, reading and writing their values
// by code, and removing them by id, with a body or with a world. Most tests join the two bodies
// made in SetUp, a static box and a moving circle 50 px to its right, and reach a joint again
// through its id. Where the outcome depends on Box2D, the library's own joint or a plain library
// simulation is the measure. The number of joints is taken before any is made, and TearDown checks
// that it is back at that number once the world is gone.
class PhysicsJointTest : public PhysicsWorldTest {
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        m_thing = MakeObject("thing", -1);
        // Later counts are compared with this number, so joints that existed before the test do
        // not disturb them.
        m_start = PhysicsJoint_Count();
        // The last argument is the density: 0 keeps the box in place, while the circle below has 1
        // and moves.
        m_anchor = Body(m_thing, 100, 100, Box(4, 4, 0));
        m_bob = Body(m_thing, 150, 100, Circle(5, 1));
    }
    void TearDown() override
    {
        PhysicsWorldTest::TearDown();
        // The world took its joints with it.
        EXPECT_EQ(PhysicsJoint_Count(), m_start);
    }

    // The body is looked up on each call and not stored, because tests free bodies and put new
    // instances into these members; a stored pointer would then be stale.
    CPhysicsObject* A() const { return Physics_ObjectOf(m_anchor); }
    CPhysicsObject* B() const { return Physics_ObjectOf(m_bob); }
    CPhysicsWorld* W() const { return m_world.get(); }
    // The limits are in radians and stand ready but switched off, as is the motor. Tests that need
    // a limit or a motor turn it on or make their own joint.
    int32_t Revolute()
    {
        return PhysicsJoint_CreateRevolute(W(), A(), B(), 100, 100, -0.5f, 0.5f, false, 0, 0, false, false);
    }
    // Slides along the x axis, with its limit on at 10 px to either side.
    int32_t Prismatic()
    {
        return PhysicsJoint_CreatePrismatic(W(), A(), B(), 100, 100, 1, 0, -10, 10, true, 0, 0, false, false);
    }
    // The casts are unchecked, so the id must belong to a live distance or rope joint; in the
    // library both are b2DistanceJoint.
    static b2DistanceJoint* Distance(int32_t id)
    {
        return static_cast<b2DistanceJoint*>(static_cast<CLibraryJoint*>(PhysicsJoint_Find(id))->Library());
    }
    // The id must be live, since a removed joint is found as null.
    float Value(int32_t id, int32_t code) const { return PhysicsJoint_Find(id)->GetValue(code); }

    int32_t m_thing = -1;
    int32_t m_start = 0;
    CGameInstance* m_anchor = nullptr;
    CGameInstance* m_bob = nullptr;
};

// A static box at (10, 10) m and a circle of radius 0.5 m at (15, 10) m pinned to it at the box's
// centre, stepped `steps` times at 1/60 s with plain library calls: the circle's position.
b2Vec2 LibraryPendulum(int32_t steps)
{
    // Gravity points along positive y, which is down on the screen. It has to equal the gravity of
    // the world under test, or the two pendulums part at once.
    b2World world(b2Vec2(0, 10));
    b2BodyDef anchorDef;
    anchorDef.position.Set(10, 10);
    b2Body* anchor = world.CreateBody(&anchorDef);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.4f);
    anchor->CreateFixture(&box, 0.0f);
    b2BodyDef bobDef;
    bobDef.type = b2_dynamicBody;
    bobDef.position.Set(15, 10);
    b2Body* bob = world.CreateBody(&bobDef);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    bob->CreateFixture(&circle, 1.0f);
    b2RevoluteJointDef joint;
    // The pin is given in world coordinates; the library works out each body's local anchor from
    // the positions set above, so the bodies must be placed first.
    joint.Initialize(anchor, bob, b2Vec2(10, 10));
    world.CreateJoint(&joint);
    // The step length and both iteration counts have to be the ones a frame of the tested world
    // uses. The solver is iterative, so another count alone would give slightly different
    // positions.
    for (int32_t i = 0; i < steps; ++i)
        world.Step(1.0f / 60.0f, 10, 10);
    return bob->GetPosition();
}

// Runs the same pendulum twice, once through the joint functions and once with bare library calls,
// and compares almost to the last bit. That holds only while both sides make the same bodies, the
// same joint and the same steps.
TEST_F(PhysicsJointTest, ARevolutePendulumIsWhereTheLibraryPutsIt)
{
    // The two limits of 0 have no effect, because the limit flag after them is false.
    ASSERT_GE(PhysicsJoint_CreateRevolute(W(), A(), B(), 100, 100, 0, 0, false, 0, 0, false, false), 1);
    Frames(30);
    b2Vec2 expected = LibraryPendulum(30);
    // The library answers in metres; dividing by the scale of 0.1 gives the instance's pixels.
    EXPECT_FLOAT_EQ(m_bob->i_x, expected.x * (1.0f / kScale));
    EXPECT_FLOAT_EQ(m_bob->i_y, expected.y * (1.0f / kScale));
    // It swung down and stays 50 px from the pin.
    EXPECT_GT(m_bob->i_y, 110);
    // Half a pixel is allowed, as the solver holds the pin approximately and not exactly.
    EXPECT_NEAR(std::hypot(m_bob->i_x - 100, m_bob->i_y - 100), 50, 0.5);
    Frames(90);
    // The reference starts from rest each time, so it needs all 30 + 90 = 120 steps.
    expected = LibraryPendulum(120);
    EXPECT_FLOAT_EQ(m_bob->i_x, expected.x * (1.0f / kScale));
    EXPECT_FLOAT_EQ(m_bob->i_y, expected.y * (1.0f / kScale));
}

TEST_F(PhysicsJointTest, IdsCountUpAndAreNeverReused)
{
    const int32_t first = Revolute();
    const int32_t second = Revolute();
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(PhysicsJoint_Destroy(first));
    // An id that is gone is answered with false and does no harm to the joints still there.
    EXPECT_FALSE(PhysicsJoint_Destroy(first));
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    // The first id is free by now, yet the new joint gets the number after the second. A script
    // that still holds the old id can therefore never reach a different joint.
    EXPECT_EQ(Revolute(), second + 1);
    EXPECT_EQ(PhysicsJoint_Find(second)->Id(), second);
}

// Makes one joint of each kind but gear and reads them by code. Points and lengths go in as pixels
// and come out as metres: anchors at x 100 and 150 read as 10 and 15, with a length of 5.
TEST_F(PhysicsJointTest, CodesReadByKind)
{
    const int32_t distance = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    const int32_t rope = PhysicsJoint_CreateRope(W(), A(), B(), 100, 100, 150, 100, 80, false);
    // Limits go in as radians and come out as degrees, so a quarter of pi reads as 45.
    const int32_t revolute = PhysicsJoint_CreateRevolute(W(), A(), B(), 100, 100, -45 * PHYSICS_PI / 180,
                                                         45 * PHYSICS_PI / 180, true, 7, 2, true, false);
    const int32_t prismatic =
        PhysicsJoint_CreatePrismatic(W(), A(), B(), 100, 100, 1, 0, -10, 20, true, 9, 3, true, false);
    // The pulley's lengths run from the fixed points at y 60 and 70 down to the bodies at y 100:
    // 40 px and 30 px, read as 4 and 3.
    const int32_t pulley = PhysicsJoint_CreatePulley(W(), A(), B(), 100, 60, 150, 70, 0, 0, 0, 0, 1, false);
    const int32_t wheel = PhysicsJoint_CreateWheel(W(), A(), B(), 150, 100, 0, 1, true, 11, 4, 2.5f, 0.3f, false);
    // The weld's angle goes in as 90 degrees and comes out in radians with its sign turned, as
    // minus half of pi.
    const int32_t weld = PhysicsJoint_CreateWeld(W(), A(), B(), 120, 100, 90, 1.5f, 0.25f, false);
    const int32_t friction = PhysicsJoint_CreateFriction(W(), A(), B(), 120, 100, 6, 8, false);
    // A code that a kind does not answer reads as 0, as do the codes 25 and -1. So the revolute
    // joint gives 0 for the maximum motor torque although it was made with 7, while the wheel
    // gives its 11.
    const struct {
        int32_t id;
        int32_t code;
        float value;
    } cases[] = {
        {distance, PHYSICS_JOINT_ANCHOR_1_X, 10},
        {distance, PHYSICS_JOINT_ANCHOR_2_X, 15},
        {distance, PHYSICS_JOINT_ANCHOR_2_Y, 10},
        {distance, PHYSICS_JOINT_LENGTH_1, 5},
        {distance, PHYSICS_JOINT_FREQUENCY, 0},
        {distance, PHYSICS_JOINT_MAX_LENGTH, 0},
        {rope, PHYSICS_JOINT_MAX_LENGTH, 8},
        {rope, PHYSICS_JOINT_LENGTH_1, 0},
        {revolute, PHYSICS_JOINT_LOWER_ANGLE, -45},
        {revolute, PHYSICS_JOINT_UPPER_ANGLE, 45},
        {revolute, PHYSICS_JOINT_LIMIT, 1},
        {revolute, PHYSICS_JOINT_MOTOR_SPEED, 2},
        {revolute, PHYSICS_JOINT_ANGLE, 0},
        {revolute, PHYSICS_JOINT_MAX_MOTOR_TORQUE, 0},
        {prismatic, PHYSICS_JOINT_MOTOR_SPEED, 3},
        {prismatic, PHYSICS_JOINT_MAX_MOTOR_FORCE, 0},
        {prismatic, PHYSICS_JOINT_TRANSLATION, 0},
        {prismatic, PHYSICS_JOINT_LOWER_ANGLE, 0},
        {pulley, PHYSICS_JOINT_LENGTH_1, 4},
        {pulley, PHYSICS_JOINT_LENGTH_2, 3},
        {wheel, PHYSICS_JOINT_MAX_MOTOR_TORQUE, 11},
        {wheel, PHYSICS_JOINT_MOTOR_SPEED, 4},
        {wheel, PHYSICS_JOINT_FREQUENCY, 2.5f},
        {wheel, PHYSICS_JOINT_DAMPING_RATIO, 0.3f},
        {weld, PHYSICS_JOINT_ANGLE, -PHYSICS_PI / 2},
        {weld, PHYSICS_JOINT_FREQUENCY, 1.5f},
        {weld, PHYSICS_JOINT_DAMPING_RATIO, 0.25f},
        {friction, PHYSICS_JOINT_MAX_FORCE, 6},
        {friction, PHYSICS_JOINT_MAX_TORQUE, 8},
        {friction, PHYSICS_JOINT_FREQUENCY, 0},
        {friction, 25, 0},
        {revolute, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "joint " << c.id << " code " << c.code);
        ASSERT_NE(PhysicsJoint_Find(c.id), nullptr);
        EXPECT_NEAR(Value(c.id, c.code), c.value, 1e-4);
    }
    // Asking a joint for a value its kind does not have is quiet: it gives 0 and no message.
    EXPECT_EQ(WorldTakeError(), "");
}

TEST_F(PhysicsJointTest, CodesWriteByKind)
{
    const int32_t distance = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    const int32_t rope = PhysicsJoint_CreateRope(W(), A(), B(), 100, 100, 150, 100, 80, false);
    const int32_t revolute = Revolute();
    const int32_t friction = PhysicsJoint_CreateFriction(W(), A(), B(), 120, 100, 6, 8, false);
    const int32_t pulley = PhysicsJoint_CreatePulley(W(), A(), B(), 100, 60, 150, 70, 0, 0, 0, 0, 1, false);
    const int32_t prismatic = Prismatic();
    const int32_t wheel = PhysicsJoint_CreateWheel(W(), A(), B(), 150, 100, 0, 1, false, 1, 0, 2, 0.5f, false);
    const int32_t weld = PhysicsJoint_CreateWeld(W(), A(), B(), 120, 100, 0, 1, 0.5f, false);
    // Where written and read differ, the kind ignores the write: the pulley keeps its length of 4
    // when 9 is written, and a rope still has no length to read. The limit is a flag, so 0.7 reads
    // back as 1. Values are in the units of reading, metres and degrees.
    const struct {
        int32_t id;
        int32_t code;
        float written;
        float read;
    } cases[] = {
        {prismatic, PHYSICS_JOINT_MOTOR_SPEED, 1.25f, 1.25f},
        {prismatic, PHYSICS_JOINT_MAX_MOTOR_FORCE, 5, 0},
        {wheel, PHYSICS_JOINT_MAX_MOTOR_TORQUE, 6, 6},
        {wheel, PHYSICS_JOINT_FREQUENCY, 3, 3},
        {wheel, PHYSICS_JOINT_DAMPING_RATIO, 0.75f, 0.75f},
        {weld, PHYSICS_JOINT_FREQUENCY, 0, 0},
        {weld, PHYSICS_JOINT_DAMPING_RATIO, 0.4f, 0.4f},
        {weld, PHYSICS_JOINT_ANGLE, 1, 0},
        {rope, PHYSICS_JOINT_LENGTH_1, 3, 0},
        {rope, PHYSICS_JOINT_MAX_LENGTH, 6, 6},
        {distance, PHYSICS_JOINT_LENGTH_1, 3, 3},
        {distance, PHYSICS_JOINT_MAX_LENGTH, 6, 0},
        {revolute, PHYSICS_JOINT_LOWER_ANGLE, -30, -30},
        {revolute, PHYSICS_JOINT_UPPER_ANGLE, 60, 60},
        {revolute, PHYSICS_JOINT_LIMIT, 0.7f, 1},
        {revolute, PHYSICS_JOINT_MOTOR_SPEED, -1.5f, -1.5f},
        {revolute, PHYSICS_JOINT_MAX_MOTOR_TORQUE, 5, 0},
        {friction, PHYSICS_JOINT_MAX_TORQUE, 2, 2},
        {friction, PHYSICS_JOINT_MAX_FORCE, 3, 3},
        {pulley, PHYSICS_JOINT_LENGTH_1, 9, 4},
        {revolute, 99, 1, 0},
    };
    // The rows run in order on shared joints. The lower limit of -30 degrees is accepted because
    // the upper one still stands at 0.5 radians, about 28.6 degrees, and 60 then lies above the
    // new lower limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "joint " << c.id << " code " << c.code);
        PhysicsJoint_Find(c.id)->SetValue(c.code, c.written);
        EXPECT_NEAR(Value(c.id, c.code), c.read, 1e-4);
    }
    // Read once more after all the rows, to show that later writes to other codes left these two
    // alone.
    EXPECT_NEAR(Value(rope, PHYSICS_JOINT_MAX_LENGTH), 6, 1e-4);
    EXPECT_NEAR(Value(revolute, PHYSICS_JOINT_LOWER_ANGLE), -30, 1e-4);
    // Exactly one half counts as off; a flag is on only above it.
    PhysicsJoint_Find(revolute)->SetValue(PHYSICS_JOINT_LIMIT, 0.5f);
    EXPECT_EQ(Value(revolute, PHYSICS_JOINT_LIMIT), 0);
    EXPECT_EQ(WorldTakeError(), "");
}

TEST_F(PhysicsJointTest, MotorsTurnOnAndOffOnlyWhereThereIsOne)
{
    // The torque of 1000 leaves plenty to spare: the bob weighs about 0.785 kg, and gravity of 10
    // on an arm of 5 m pulls with only about 39. The motor is made switched off.
    const int32_t revolute = PhysicsJoint_CreateRevolute(W(), A(), B(), 100, 100, 0, 0, false, 1000, -2, false, false);
    const int32_t distance = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    auto* library = static_cast<b2RevoluteJoint*>(static_cast<CLibraryJoint*>(PhysicsJoint_Find(revolute))->Library());
    // Put to sleep on purpose: a sleeping body would not follow its motor, so switching the motor
    // on has to wake it.
    B()->Body()->SetAwake(false);
    PhysicsJoint_Find(revolute)->EnableMotor(true);
    EXPECT_TRUE(library->IsMotorEnabled());
    EXPECT_TRUE(B()->IsSleeping() == false);
    // A distance joint has no motor; the call must do nothing and report nothing.
    PhysicsJoint_Find(distance)->EnableMotor(true);
    // Removed so that the revolute joint alone guides the bob in the frames below.
    EXPECT_TRUE(PhysicsJoint_Destroy(distance));
    Frames(10);
    // The motor turns the bob up against gravity's pull.
    EXPECT_NEAR(Value(revolute, PHYSICS_JOINT_MOTOR_SPEED), -2, 1e-6);
    // Negative angles turn upwards here because y grows downwards, so a bob that starts right of
    // the pin rises above y 100. The bound of -1.5 leaves some room below the motor's speed of 2.
    EXPECT_LT(B()->Body()->GetAngularVelocity(), -1.5f);
    EXPECT_LT(m_bob->i_y, 100);
    PhysicsJoint_Find(revolute)->EnableMotor(false);
    EXPECT_FALSE(library->IsMotorEnabled());
    EXPECT_EQ(WorldTakeError(), "");
}

TEST_F(PhysicsJointTest, ADistanceJointIsRigidWithoutFrequencyAndASpringWithOne)
{
    const int32_t id = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    // Rigid means that the least and the greatest length are both the joint's own length, 5 m.
    EXPECT_FLOAT_EQ(Distance(id)->GetMinLength(), 5);
    EXPECT_FLOAT_EQ(Distance(id)->GetMaxLength(), 5);
    // A frequency above 0 turns the joint into a spring: the length limits open and stiffness
    // takes over. If the limits stayed at 5, the spring could not move at all.
    PhysicsJoint_Find(id)->SetValue(PHYSICS_JOINT_FREQUENCY, 2);
    PhysicsJoint_Find(id)->SetValue(PHYSICS_JOINT_DAMPING_RATIO, 0.5f);
    EXPECT_FLOAT_EQ(Distance(id)->GetMinLength(), b2_linearSlop);
    EXPECT_GT(Distance(id)->GetMaxLength(), 1000);
    EXPECT_GT(Distance(id)->GetStiffness(), 0);
    EXPECT_GT(Distance(id)->GetDamping(), 0);
    EXPECT_FLOAT_EQ(Value(id, PHYSICS_JOINT_FREQUENCY), 2);
    // Back to rigid, at a shorter length.
    PhysicsJoint_Find(id)->SetValue(PHYSICS_JOINT_FREQUENCY, 0);
    // Written while the joint is rigid, so both limits have to move to the new length together;
    // otherwise the old limit would still hold the bodies.
    PhysicsJoint_Find(id)->SetValue(PHYSICS_JOINT_LENGTH_1, 2);
    EXPECT_FLOAT_EQ(Distance(id)->GetMinLength(), 2);
    EXPECT_FLOAT_EQ(Distance(id)->GetMaxLength(), 2);
    EXPECT_EQ(Distance(id)->GetStiffness(), 0);
    // A rope keeps no spring and no minimum.
    const int32_t rope = PhysicsJoint_CreateRope(W(), A(), B(), 100, 100, 150, 100, 80, false);
    // The rope uses the same library joint with only its upper limit in force, 80 px or 8 m. The
    // lower limit sits at b2_linearSlop, the smallest length the library accepts.
    EXPECT_FLOAT_EQ(Distance(rope)->GetMinLength(), b2_linearSlop);
    EXPECT_FLOAT_EQ(Distance(rope)->GetMaxLength(), 8);
    EXPECT_EQ(Distance(rope)->GetStiffness(), 0);
}

// Goes the way back, from a library joint met on a body to the record that owns it. Ropes and
// distance joints share one library type, so only the record can tell them apart.
TEST_F(PhysicsJointTest, ALibraryJointLeadsToItsRecord)
{
    const int32_t rope = PhysicsJoint_CreateRope(W(), A(), B(), 100, 100, 150, 100, 80, false);
    const int32_t distance = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    std::vector<int32_t> seen;
    // Both joints hang on the bob, so its list must show both. Their order in the list is the
    // library's affair, which is why the ids are collected and searched.
    for (b2JointEdge* edge = B()->Body()->GetJointList(); edge != nullptr; edge = edge->next) {
        const CPhysicsJoint* record = PhysicsJoint_OfLibrary(edge->joint);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Kind(), record->Id() == rope ? EPhysicsJointKind::Rope : EPhysicsJointKind::Distance);
        seen.push_back(record->Id());
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), rope), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), distance), seen.end());
    // Null is accepted and leads to no record.
    EXPECT_EQ(PhysicsJoint_OfLibrary(nullptr), nullptr);
}

TEST_F(PhysicsJointTest, ReactionAndMotorValuesUseOneOverTheUpdateSpeed)
{
    const int32_t id = Revolute();
    // The impulse is 0 until the joint has been solved, so some frames must pass before there is a
    // force to read.
    Frames(10);
    // The library multiplies the impulse of the last step by the number it is handed, here one
    // over the update speed. No step runs between the readings, so the change from 1/60 to 1/30
    // alone doubles the result.
    const float at60 = Value(id, PHYSICS_JOINT_REACTION_FORCE_Y);
    EXPECT_NE(at60, 0);
    // The same impulse read at update speed 30 is twice as large.
    m_world->SetUpdateSpeed(30);
    EXPECT_FLOAT_EQ(Value(id, PHYSICS_JOINT_REACTION_FORCE_Y), at60 * 2);
    // There is no one over 0 to use, so both values read as 0 and not as infinity.
    m_world->SetUpdateSpeed(0);
    EXPECT_EQ(Value(id, PHYSICS_JOINT_REACTION_FORCE_Y), 0);
    EXPECT_EQ(Value(id, PHYSICS_JOINT_MOTOR_TORQUE), 0);
}

// A gear couples the motion of two other joints, and the library can do that for revolute and
// prismatic ones only. Other kinds must be refused before they reach it.
TEST_F(PhysicsJointTest, GearJointsTakeOnlyRevoluteAndPrismaticJoints)
{
    const int32_t revolute = Revolute();
    const int32_t prismatic = Prismatic();
    const int32_t distance = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    const int32_t weld = PhysicsJoint_CreateWeld(W(), A(), B(), 120, 100, 0, 0, 0, false);
    const int32_t gear =
        PhysicsJoint_CreateGear(W(), A(), B(), PhysicsJoint_Find(revolute), PhysicsJoint_Find(prismatic), 2);
    ASSERT_GE(gear, 1);
    EXPECT_EQ(PhysicsJoint_Find(gear)->Kind(), EPhysicsJointKind::Gear);
    // The pairs put an unfit kind second, then first, then offer a gear itself, the same joint
    // twice, and an id that does not exist, which arrives as null.
    const struct {
        int32_t one;
        int32_t two;
    } refused[] = {{revolute, distance}, {weld, prismatic}, {gear, revolute}, {revolute, revolute}, {revolute, 99999}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.one << " and " << c.two);
        const int32_t count = PhysicsJoint_Count();
        EXPECT_NE(Reported([&] {
                      EXPECT_EQ(
                          PhysicsJoint_CreateGear(W(), A(), B(), PhysicsJoint_Find(c.one), PhysicsJoint_Find(c.two), 1),
                          -1);
                  }),
                  "");
        // A refused gear must leave no record behind in the table.
        EXPECT_EQ(PhysicsJoint_Count(), count);
    }
    // The accepted gear is still in the world, and it has to step without trouble after all the
    // refusals.
    Frames(5);
}

// A library gear joint keeps pointers to the two joints it couples. If one of them went first, the
// gear would be left pointing at freed memory, so the gear has to be removed before it, whether
// the joint goes by id or with its body.
TEST_F(PhysicsJointTest, AGearJointGoesBeforeEitherOfItsJoints)
{
    for (const bool byBody : {false, true}) {
        SCOPED_TRACE(byBody ? "with the body" : "by id");
        const int32_t revolute = Revolute();
        const int32_t prismatic = Prismatic();
        const int32_t other = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
        const int32_t gear =
            PhysicsJoint_CreateGear(W(), A(), B(), PhysicsJoint_Find(revolute), PhysicsJoint_Find(prismatic), 1);
        ASSERT_GE(gear, 1);
        Frames(3);
        if (byBody) {
            // Freeing the body takes every joint attached to it, so the distance joint, which has
            // nothing to do with the gear, goes as well.
            m_bob->physicsObject.reset();
            EXPECT_EQ(PhysicsJoint_Find(other), nullptr);
        } else {
            // Only the gear follows the prismatic joint. The revolute joint it also used stays,
            // and so does the distance joint.
            EXPECT_TRUE(PhysicsJoint_Destroy(prismatic));
            EXPECT_NE(PhysicsJoint_Find(revolute), nullptr);
            EXPECT_NE(PhysicsJoint_Find(other), nullptr);
        }
        EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
        EXPECT_EQ(PhysicsJoint_Find(prismatic), nullptr);
        // The library world holds exactly the joints the table does.
        EXPECT_EQ(m_world->Library()->GetJointCount(), PhysicsJoint_Count() - m_start);
        // Stepping afterwards would touch any leftover pointer to a removed joint.
        Frames(3);
        // The next round works through m_anchor and m_bob, so after the restart both must point at
        // new instances before a joint is made.
        Restart();
        m_anchor = Body(m_thing, 100, 100, Box(4, 4, 0));
        m_bob = Body(m_thing, 150, 100, Circle(5, 1));
    }
}

TEST_F(PhysicsJointTest, AJointGoesWithEitherBodyAndItsInstance)
{
    CGameInstance* third = Body(m_thing, 200, 100, Circle(5, 1));
    // Tied to the anchor and a third body, not to the bob, so it has to survive when the bob's
    // body is freed.
    const int32_t kept = PhysicsJoint_CreateDistance(W(), A(), Physics_ObjectOf(third), 100, 100, 200, 100, false);
    const int32_t first = Revolute();
    const int32_t second = PhysicsJoint_CreateRope(W(), A(), B(), 100, 100, 150, 100, 80, false);
    m_bob->physicsObject.reset();
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(second), nullptr);
    EXPECT_NE(PhysicsJoint_Find(kept), nullptr);
    // The library is asked too, since a joint missing from the table could still be left in its
    // world.
    EXPECT_EQ(m_world->Library()->GetJointCount(), 1);
    // A gone instance's body is refused without a message: the caller names the instance.
    EXPECT_EQ(PhysicsJoint_CreateDistance(W(), A(), nullptr, 0, 0, 0, 0, false), -1);
    // This call has two faults, a null body and the same joint twice, so a message is allowed.
    // Reported takes it away, and the empty error expected below then speaks for the other calls.
    Reported([&] {
        EXPECT_EQ(PhysicsJoint_CreateGear(W(), nullptr, A(), PhysicsJoint_Find(kept), PhysicsJoint_Find(kept), 1), -1);
    });
    EXPECT_EQ(PhysicsJoint_CreateRevolute(W(), nullptr, A(), 0, 0, 0, 0, false, 0, 0, false, false), -1);
    EXPECT_EQ(WorldTakeError(), "");
    Frames(5);
}

// Box2D does not let a body be destroyed inside its contact callbacks, so a body freed by a
// collision event is the delicate case: its joints must go with it, and the world must still step
// afterwards.
TEST_F(PhysicsJointTest, ABodyFreedInItsOwnCollisionEventTakesItsJoints)
{
    Restart();
    const int32_t ground = MakeObject("ground", -1);
    // The ball's event with the ground calls a test function that drops the ball's body; the null
    // physicsObject expected below is its effect.
    const int32_t ball = MakeObject("ball", -1, {{EVENT_COLLISION, ground, "ptest_drop_body();"}});
    Prepare();
    // The ground's top is at y 150 - 10 = 140 and the ball's lower edge at 100 + 8 = 108, so the
    // ball has 32 px to fall.
    Body(ground, 160, 150, Box(150, 10, 0));
    CGameInstance* hook = Body(ground, 160, 60, Box(4, 4, 0));
    CGameInstance* dropped = Body(ball, 160, 100, Circle(8, 1));
    // With 200 px of length against a distance of 40, the rope never tightens during the fall.
    const int32_t rope =
        PhysicsJoint_CreateRope(W(), Physics_ObjectOf(hook), Physics_ObjectOf(dropped), 160, 60, 160, 100, 200, false);
    const int32_t spring =
        PhysicsJoint_CreateDistance(W(), Physics_ObjectOf(hook), Physics_ObjectOf(dropped), 160, 60, 160, 100, false);
    // Without a frequency this joint would be rigid and hold the ball 40 px below the hook. At 0.1
    // it is so soft that the ball still reaches the ground.
    PhysicsJoint_Find(spring)->SetValue(PHYSICS_JOINT_FREQUENCY, 0.1f);
    // Free fall over 32 px takes about 0.8 s, or 48 frames, so 120 leave time for the spring's
    // pull. The loop ends once the body is gone, and the bound keeps a failure from running on.
    for (int32_t frame = 0; frame < 120 && dropped->physicsObject != nullptr; ++frame)
        Frames(1);
    EXPECT_EQ(dropped->physicsObject, nullptr);
    EXPECT_EQ(PhysicsJoint_Find(rope), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(spring), nullptr);
    EXPECT_EQ(m_world->Library()->GetJointCount(), 0);
    Frames(5);
}

TEST_F(PhysicsJointTest, TheWorldOfARoomThatIsNotCurrentTakesItsJoints)
{
    // A second world beside the test's own, owned here so that it can be destroyed while the first
    // lives on.
    auto other = std::make_unique<CPhysicsWorld>(kScale, 60);
    CGameInstance* one = Create(m_thing, 10, 10);
    CGameInstance* two = Create(m_thing, 40, 10);
    // Binding a fixture gives the instance its body in that world; the joint and the cross-world
    // refusal below need both bodies.
    ASSERT_EQ(other->BindFixture(Circle(4, 1), one, 0, 0), 0);
    ASSERT_EQ(other->BindFixture(Circle(4, 0), two, 0, 0), 0);
    const int32_t here = Revolute();
    const int32_t there = PhysicsJoint_CreateRevolute(other.get(), Physics_ObjectOf(one), Physics_ObjectOf(two), 40, 10,
                                                      0, 0, false, 0, 0, false, false);
    ASSERT_GE(there, 1);
    // Joints never cross worlds.
    EXPECT_NE(Reported([&] {
                  EXPECT_EQ(PhysicsJoint_CreateDistance(W(), A(), Physics_ObjectOf(one), 0, 0, 0, 0, false), -1);
              }),
              "");
    // One step lets the library use the joint before its world is destroyed.
    other->Step(60, false);
    other.reset();
    EXPECT_EQ(PhysicsJoint_Find(there), nullptr);
    EXPECT_NE(PhysicsJoint_Find(here), nullptr);
    // The instance outlives the world, so it must no longer lead to a body that was freed with it.
    EXPECT_EQ(Physics_ObjectOf(one), nullptr);
    Frames(5);
}

TEST_F(PhysicsJointTest, HostileValuesAreRefusedWithAMessage)
{
    using Creator = std::function<int32_t()>;
    const float nan = kPhysicsNaN;
    const float inf = kPhysicsInf;
    // Each entry is kept as a function so that it runs inside Reported, where its message is
    // caught. Apart from the one fault it is named for, its arguments are acceptable, so the
    // refusal has a single cause. Crossed limits, for example, are a lower 1 with an upper -1.
    const std::vector<std::pair<const char*, Creator>> cases = {
        {"same body", [&] { return PhysicsJoint_CreateDistance(W(), A(), A(), 0, 0, 1, 1, false); }},
        {"nan anchor", [&] { return PhysicsJoint_CreateDistance(W(), A(), B(), nan, 0, 1, 1, false); }},
        {"infinite anchor", [&] { return PhysicsJoint_CreateDistance(W(), A(), B(), 0, 0, 1, -inf, false); }},
        {"negative rope", [&] { return PhysicsJoint_CreateRope(W(), A(), B(), 0, 0, 1, 1, -5, false); }},
        {"infinite rope", [&] { return PhysicsJoint_CreateRope(W(), A(), B(), 0, 0, 1, 1, inf, false); }},
        {"limits crossed",
         [&] { return PhysicsJoint_CreateRevolute(W(), A(), B(), 0, 0, 1, -1, true, 0, 0, false, false); }},
        {"nan speed",
         [&] { return PhysicsJoint_CreateRevolute(W(), A(), B(), 0, 0, 0, 0, false, 1, nan, true, false); }},
        {"negative torque",
         [&] { return PhysicsJoint_CreateRevolute(W(), A(), B(), 0, 0, 0, 0, false, -1, 0, true, false); }},
        {"zero axis",
         [&] { return PhysicsJoint_CreatePrismatic(W(), A(), B(), 0, 0, 0, 0, 0, 1, false, 0, 0, false, false); }},
        {"translations crossed",
         [&] { return PhysicsJoint_CreatePrismatic(W(), A(), B(), 0, 0, 1, 0, 5, -5, true, 0, 0, false, false); }},
        {"ratio 0", [&] { return PhysicsJoint_CreatePulley(W(), A(), B(), 0, 0, 1, 0, 0, 0, 0, 0, 0, false); }},
        {"negative ratio", [&] { return PhysicsJoint_CreatePulley(W(), A(), B(), 0, 0, 1, 0, 0, 0, 0, 0, -1, false); }},
        {"nan local", [&] { return PhysicsJoint_CreatePulley(W(), A(), B(), 0, 0, 1, 0, nan, 0, 0, 0, 1, false); }},
        {"wheel zero axis",
         [&] { return PhysicsJoint_CreateWheel(W(), A(), B(), 0, 0, 0, 0, false, 0, 0, 1, 1, false); }},
        {"negative frequency",
         [&] { return PhysicsJoint_CreateWheel(W(), A(), B(), 0, 0, 0, 1, false, 0, 0, -1, 1, false); }},
        {"weld nan angle", [&] { return PhysicsJoint_CreateWeld(W(), A(), B(), 0, 0, nan, 0, 0, false); }},
        {"weld negative damping", [&] { return PhysicsJoint_CreateWeld(W(), A(), B(), 0, 0, 0, 1, -1, false); }},
        {"negative friction", [&] { return PhysicsJoint_CreateFriction(W(), A(), B(), 0, 0, -1, 0, false); }},
        {"infinite friction", [&] { return PhysicsJoint_CreateFriction(W(), A(), B(), 0, 0, 1, inf, false); }},
    };
    for (const auto& [name, create] : cases) {
        SCOPED_TRACE(name);
        // Two signs are needed: the id of -1 and a message that is not empty. The count below then
        // shows that no half-made joint was left in the table.
        EXPECT_NE(Reported([&] { EXPECT_EQ(create(), -1); }), "");
        EXPECT_EQ(PhysicsJoint_Count(), m_start);
    }
    // Values written to live joints.
    const int32_t distance = PhysicsJoint_CreateDistance(W(), A(), B(), 100, 100, 150, 100, false);
    // The limits of -1 and 1 radian are what the table below expects back as -57.29578 and
    // 57.29578 degrees.
    const int32_t revolute = PhysicsJoint_CreateRevolute(W(), A(), B(), 100, 100, -1, 1, true, 0, 0, false, false);
    const int32_t friction = PhysicsJoint_CreateFriction(W(), A(), B(), 120, 100, 6, 8, false);
    const struct {
        int32_t id;
        int32_t code;
        float value;
        // What the joint must still read after the refused write. The lower limit of 90 degrees is
        // a sound number in itself but lies above the upper limit of about 57.3, so it is refused
        // like the others.
        float unchanged;
    } writes[] = {
        {distance, PHYSICS_JOINT_LENGTH_1, nan, 5},
        {distance, PHYSICS_JOINT_LENGTH_1, -2, 5},
        {distance, PHYSICS_JOINT_FREQUENCY, -1, 0},
        {distance, PHYSICS_JOINT_FREQUENCY, inf, 0},
        {revolute, PHYSICS_JOINT_LOWER_ANGLE, 90, -57.29578f},
        {revolute, PHYSICS_JOINT_UPPER_ANGLE, -90, 57.29578f},
        {revolute, PHYSICS_JOINT_MOTOR_SPEED, nan, 0},
        {friction, PHYSICS_JOINT_MAX_FORCE, -3, 6},
        {friction, PHYSICS_JOINT_MAX_TORQUE, inf, 8},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(testing::Message() << "joint " << c.id << " code " << c.code << " value " << c.value);
        EXPECT_NE(Reported([&] { PhysicsJoint_Find(c.id)->SetValue(c.code, c.value); }), "");
        EXPECT_NEAR(Value(c.id, c.code), c.unchanged, 1e-3);
    }
    Frames(10);
    // A single value that is not finite would spread through the solver into the positions, so
    // finite coordinates after ten frames show that none got in.
    EXPECT_TRUE(std::isfinite(m_bob->i_x) && std::isfinite(m_bob->i_y));
}

}  // namespace
