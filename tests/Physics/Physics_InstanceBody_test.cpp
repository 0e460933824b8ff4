// The bodies instances get from their objects' physics settings (shape, scale rules and their
// messages, material), and the phy_* values read and written through them with the room's units.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "Object/Object_Main.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_Driver.h"
#include "Physics/Physics_InstanceValues.h"
#include "Services/SocketTestSupport.h"
#include "Sprite/Sprite_Table.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

// Checks how an instance gets its body from its object's physics settings, and how that body's
// values are read and written in pixels, degrees and room steps. A test takes a working object
// from PhysicsObject, changes the fields it is about, and lets Placed create the instance, scale
// it and make the body last, so that the body sees both the settings and the scale. Results are
// then read from the Box2D fixture or through PhysicsInstance_Get and PhysicsInstance_Set, and
// messages are caught with Reported. The world comes from the base class; the sprite is added
// after the base is set up, and its table is freed after the base is torn down.
class PhysicsInstanceBodyTest : public PhysicsWorldTest {
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        m_sprite = Sprite_AddEmpty();
    }
    void TearDown() override
    {
        // The base goes first, so the world is gone before the sprite table that the objects'
        // spriteIndex points into is freed.
        PhysicsWorldTest::TearDown();
        Sprite_FreeTable();
    }

    // An object using physics with a sprite: a circle of radius 8 px around its origin.
    CObjectType& PhysicsObject(const char* name)
    {
        // Tests hold on to this reference while they make further objects, so it relies on an
        // object keeping its address when others are added.
        CObjectType& object = *Object_FindByIndex(MakeObject(name, -1));
        object.usesPhysics = 1;
        object.spriteIndex = m_sprite;
        object.shapeKind = 0;
        // The second point carries the radius: 8 px from the first, which is 0.8 m at the 0.1 m
        // per pixel these tests run with.
        object.shapePoints = {{0, 0}, {8, 0}};
        return object;
    }

    // An instance of the object at (x, y) with the given image scale, its body made.
    CGameInstance* Placed(const CObjectType& object, float xscale = 1, float yscale = 1, float x = 50, float y = 50)
    {
        CGameInstance* instance = Create(object.index, x, y);
        instance->SetXScale(xscale);
        instance->SetYScale(yscale);
        // This has to follow the two scale calls, since the shape is scaled while the body is
        // being made.
        PhysicsInstance_CreateBody(m_world.get(), instance);
        return instance;
    }

    // Null when the instance has no body, so tests assert on the result before they follow it.
    // Box2D puts a new fixture at the head of the list; the bodies here are read through that head
    // alone.
    static b2Fixture* FixtureOf(const CGameInstance* instance)
    {
        const CPhysicsObject* body = Physics_ObjectOf(instance);
        return body != nullptr ? body->Body()->GetFixtureList() : nullptr;
    }

    // A refused read fails the test here, so callers can compare the result directly. Passing
    // withWorld as false hands over a null world, for values that need no conversion from metres.
    double Get(const CGameInstance* instance, PhysicsValue which, int32_t roomSpeed = 60, bool withWorld = true)
    {
        double value = -12345;
        EXPECT_TRUE(PhysicsInstance_Get(withWorld ? m_world.get() : nullptr, instance, which, 0, roomSpeed, &value));
        return value;
    }

    // Without a valid sprite no body is made, so every object from PhysicsObject is given this
    // one.
    int32_t m_sprite = -1;
};

// The radius grows by the size of the scale and not its sign: -0.5 on both axes gives 8 * 0.5 = 4
// px. With 2 and 1 no single factor fits, so the body is still made, with the unscaled 8 px, and a
// message is reported.
TEST_F(PhysicsInstanceBodyTest, ACircleTakesTheUniformImageScaleAndReportsAnUnevenOne)
{
    const struct {
        float xscale;
        float yscale;
        float radiusPixels;
        const char* message;
    } cases[] = {
        {1, 1, 8, ""},
        {2, 2, 16, ""},
        {-0.5f, -0.5f, 4, ""},
        {2, 1, 8, "Image scale for physics object using circle collision should not vary across axes: ball"},
    };
    const CObjectType& ball = PhysicsObject("ball");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xscale);
        CGameInstance* instance = nullptr;
        // The body is made inside the lambda so that its messages are caught; the instance is
        // carried out by reference for the checks below.
        const std::string message = Reported([&] { instance = Placed(ball, c.xscale, c.yscale); });
        // An empty text is found in any string, so this check says nothing for the quiet rows. The
        // next one closes the gap: the report must be empty exactly when no message is expected.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.empty(), c.message[0] == 0) << message;
        ASSERT_NE(FixtureOf(instance), nullptr);
        EXPECT_FLOAT_EQ(FixtureOf(instance)->GetShape()->m_radius, c.radiusPixels * kScale);
        // Density and kinematic are left at the object's defaults here, and those must give a
        // moving body; a density of 0 would make it static.
        EXPECT_TRUE(Physics_ObjectOf(instance)->IsDynamic());
    }
}

// With the centre alone there is no radius to take. The instance itself is still created, and only
// its physicsObject stays null.
TEST_F(PhysicsInstanceBodyTest, ACircleWithoutItsRadiusPointIsReportedAndGetsNoBody)
{
    CObjectType& ball = PhysicsObject("ball");
    ball.shapePoints = {{0, 0}};
    CGameInstance* instance = nullptr;
    EXPECT_NE(Reported([&] { instance = Placed(ball); }).find("Corrupt shape data for ball"), std::string::npos);
    EXPECT_EQ(instance->physicsObject, nullptr);
}

TEST_F(PhysicsInstanceBodyTest, APolygonIsScaledOnEachAxisAndMirroredShapesStayBindable)
{
    CObjectType& crate = PhysicsObject("crate");
    crate.shapeKind = 1;
    // Listed clockwise as seen on the screen, where y grows downwards. A negative xscale turns
    // that order round, and the shape must still bind without a message.
    crate.shapePoints = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
    for (const float xscale : {1.0f, -2.0f, 3.0f}) {
        SCOPED_TRACE(xscale);
        CGameInstance* instance = nullptr;
        EXPECT_EQ(Reported([&] { instance = Placed(crate, xscale, 1); }), "");
        ASSERT_NE(FixtureOf(instance), nullptr);
        b2AABB box;
        // The identity transform measures the shape around its own origin, so the place of the
        // body does not matter. For xscale -2 the width is 20 * 2 * 0.1 = 4 m plus the polygon
        // radius on both sides, while the height stays at 1 m plus the same skin.
        FixtureOf(instance)->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
        // The library puts its skin around a polygon.
        EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 20 * std::abs(xscale) * kScale + 2 * b2_polygonRadius, 1e-4);
        EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 10 * kScale + 2 * b2_polygonRadius, 1e-4);
    }
}

// An object's shape is judged whole, as packgame judges it: one whose first three points alone
// would be a sliver too thin for the library still makes its body, without a word.
TEST_F(PhysicsInstanceBodyTest, APolygonValidWholeIsNotJudgedByItsFirstPoints)
{
    CObjectType& blade = PhysicsObject("blade");
    blade.shapeKind = 1;
    // In metres (0, 0), (0.01, 0), (0.02, 0.0001), (0, 1): the first three span 5e-7 square metres.
    const float pixels = 1 / kScale;
    // The factor is 10 px per metre, so 0.01 m is listed as 0.1 px and scaled back when the body
    // is made. The whole outline covers about 0.01 square metres, far more than its first three
    // points do.
    blade.shapePoints = {{0, 0}, {0.01f * pixels, 0}, {0.02f * pixels, 0.0001f * pixels}, {0, pixels}};
    CGameInstance* instance = nullptr;
    EXPECT_EQ(Reported([&] { instance = Placed(blade); }), "");
    ASSERT_NE(FixtureOf(instance), nullptr);
    // A count of 4 shows that no point was merged with a neighbour or left out of the hull.
    EXPECT_EQ(static_cast<const b2PolygonShape*>(FixtureOf(instance)->GetShape())->m_count, 4);
}

// A shape the runner cannot make (from a data file packgame did not check) is reported naming the
// object and the fault, its points counted as the object lists them also when the scale mirrors it.
TEST_F(PhysicsInstanceBodyTest, APolygonItCannotMakeNamesTheObjectAndTheFault)
{
    // Each unmirrored fault of order or line has a mirrored twin with the same message. In the
    // second pair the points at y 10 are numbers 2, 3 and 4 counted from 0; turning the list round
    // for the negative scale must not renumber them. The last triangle has legs of 0.0001 m, so
    // its area is 5e-9 square metres.
    const struct {
        const char* what;
        std::vector<ObjectShapePoint> points;
        float xscale;
        const char* message;
    } cases[] = {
        {"anti-clockwise", {{0, 0}, {10, 10}, {10, 0}}, 1,
         "ERROR: The polygon shape of object wedge is ordered anti-clockwise on the screen"},
        {"anti-clockwise, mirrored", {{0, 0}, {10, 10}, {10, 0}}, -1,
         "ERROR: The polygon shape of object wedge is ordered anti-clockwise on the screen"},
        {"on one line", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, 1,
         "ERROR: The polygon shape of object wedge has points 2, 3 and 4 on one line"},
        {"on one line, mirrored", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, -2,
         "ERROR: The polygon shape of object wedge has points 2, 3 and 4 on one line"},
        {"too small", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, 1, "ERROR: The polygon shape of object wedge has no area"},
    };
    CObjectType& wedge = PhysicsObject("wedge");
    // Kind 2 takes its points through the same polygon checks as kind 1, as the expected messages
    // show.
    wedge.shapeKind = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wedge.shapePoints = c.points;
        CGameInstance* instance = nullptr;
        const std::string message = Reported([&] { instance = Placed(wedge, c.xscale, 1); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The fault is to be named once and precisely, so no further message about a fixture may
        // come with it.
        EXPECT_EQ(message.find("fixture"), std::string::npos) << message;
        EXPECT_EQ(instance->physicsObject, nullptr);
    }
}

// Each of the three differs from a working object in one respect only, so each missing body has a
// single cause.
TEST_F(PhysicsInstanceBodyTest, NoBodyWithoutPhysicsASpriteOrAWorld)
{
    CObjectType& plain = PhysicsObject("plain");
    plain.usesPhysics = 0;
    EXPECT_EQ(Placed(plain)->physicsObject, nullptr);
    CObjectType& unseen = PhysicsObject("unseen");
    unseen.spriteIndex = -1;
    EXPECT_EQ(Placed(unseen)->physicsObject, nullptr);
    CGameInstance* instance = Create(PhysicsObject("nowhere").index, 0, 0);
    // Called directly because Placed passes the test's own world.
    PhysicsInstance_CreateBody(nullptr, instance);
    EXPECT_EQ(instance->physicsObject, nullptr);
}

// Friction, restitution and the two dampings all have different values, so a field copied to the
// wrong place would show.
TEST_F(PhysicsInstanceBodyTest, TheBodyTakesTheObjectsMaterialAndKind)
{
    CObjectType& ball = PhysicsObject("ball");
    ball.density = 2;
    ball.friction = 0.7f;
    ball.restitution = 0.4f;
    ball.sensor = 1;
    ball.linearDamping = 0.3f;
    ball.angularDamping = 0.6f;
    ball.awake = 0;
    const CGameInstance* instance = Placed(ball);
    const b2Fixture* fixture = FixtureOf(instance);
    ASSERT_NE(fixture, nullptr);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 2);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.4f);
    EXPECT_TRUE(fixture->IsSensor());
    EXPECT_FLOAT_EQ(fixture->GetBody()->GetLinearDamping(), 0.3f);
    EXPECT_FLOAT_EQ(fixture->GetBody()->GetAngularDamping(), 0.6f);
    EXPECT_FALSE(fixture->GetBody()->IsAwake());

    CObjectType& platform = PhysicsObject("platform");
    // Two fields decide the kind. Kinematic wins even with density 0; once it is cleared, the same
    // density of 0 makes the next body static.
    platform.density = 0;
    platform.kinematic = 1;
    EXPECT_TRUE(Physics_ObjectOf(Placed(platform))->IsKinematic());
    platform.kinematic = 0;
    EXPECT_EQ(FixtureOf(Placed(platform))->GetBody()->GetType(), b2_staticBody);
}

TEST_F(PhysicsInstanceBodyTest, ValuesConvertWithTheScaleAndTheRoomSpeed)
{
    // At 0.1 m per pixel the body sits at (3, 4) m, and reading it back must give the pixels
    // again.
    CGameInstance* instance = Placed(PhysicsObject("ball"), 1, 1, 30, 40);
    const CPhysicsWorld* world = m_world.get();
    EXPECT_FLOAT_EQ(Get(instance, PhysicsValue::PositionX), 30);
    EXPECT_FLOAT_EQ(Get(instance, PhysicsValue::PositionY), 40);
    // Written values reach the body in metres (a second for the speed rows at room speed 30).
    const struct {
        PhysicsValue which;
        double value;
        int32_t roomSpeed;
        // Some rows write one value and read another, which proves that speed per step and
        // velocity per second are two views of the same body state.
        PhysicsValue read;
        double expected;
    } writes[] = {
        {PhysicsValue::SpeedX, 2, 30, PhysicsValue::LinearVelocityX, 60},
        {PhysicsValue::LinearVelocityY, -20, 30, PhysicsValue::SpeedY, -20.0 / 30},
        {PhysicsValue::PositionX, 70, 60, PhysicsValue::PositionX, 70},
        {PhysicsValue::Rotation, 45, 60, PhysicsValue::Rotation, 45},
        {PhysicsValue::AngularVelocity, 90, 60, PhysicsValue::AngularVelocity, 90},
        {PhysicsValue::LinearDamping, 0.25, 60, PhysicsValue::LinearDamping, 0.25},
        {PhysicsValue::Bullet, 0.6, 60, PhysicsValue::Bullet, 1},
        {PhysicsValue::Bullet, 0.5, 60, PhysicsValue::Bullet, 0},
        {PhysicsValue::FixedRotation, 1, 60, PhysicsValue::FixedRotation, 1},
    };
    // The rows act on one instance in turn, so earlier writes stay in force. A speed of 2 px per
    // step at room speed 30 reads as 60 px per second. The bullet flag is on only above one half:
    // 0.6 gives 1 and 0.5 gives 0. FixedRotation comes last because Box2D clears the angular
    // velocity when it is changed.
    for (const auto& w : writes) {
        SCOPED_TRACE(static_cast<int>(w.which));
        EXPECT_TRUE(PhysicsInstance_Set(world, instance, w.which, w.value, w.roomSpeed));
        EXPECT_NEAR(Get(instance, w.read, w.roomSpeed), w.expected, 1e-4);
    }
    // The first row still holds: 2 px * 30 steps * 0.1 = 6 m per second.
    EXPECT_NEAR(Physics_ObjectOf(instance)->GetLinearVelX(), 6, 1e-5);
    EXPECT_NEAR(Get(instance, PhysicsValue::Speed, 30), std::hypot(2.0, 20.0 / 30), 1e-5);
    // The instance follows only after a step; y stays where it was.
    EXPECT_FLOAT_EQ(instance->i_x, 30);
    // The write to PositionX moved the body's x to 7 m and must leave y at 40 px, which is 4 m.
    EXPECT_FLOAT_EQ(Physics_ObjectOf(instance)->GetY(), 4);
    EXPECT_FLOAT_EQ(Get(instance, PhysicsValue::Mass), Physics_ObjectOf(instance)->GetMass());
    EXPECT_EQ(Get(instance, PhysicsValue::Dynamic), 1);
}

TEST_F(PhysicsInstanceBodyTest, ValuesWithoutABodyAWorldOrARoomSpeedFail)
{
    // An object made without physics settings gives an instance with no body at all.
    CGameInstance* bare = Create(MakeObject("bare", -1), 0, 0);
    CGameInstance* ball = Placed(PhysicsObject("ball"));
    double value = 0;
    EXPECT_FALSE(PhysicsInstance_Get(m_world.get(), bare, PhysicsValue::Mass, 0, 60, &value));
    EXPECT_FALSE(PhysicsInstance_Set(m_world.get(), bare, PhysicsValue::Rotation, 1, 60));
    // Pixels need the room's world; the body's own values do not.
    EXPECT_FALSE(PhysicsInstance_Get(nullptr, ball, PhysicsValue::PositionX, 0, 60, &value));
    EXPECT_FALSE(PhysicsInstance_Set(nullptr, ball, PhysicsValue::PositionX, 1, 60));
    EXPECT_GT(Get(ball, PhysicsValue::Mass, 60, false), 0);
    // A room speed of 0 converts no speed (and writes none).
    EXPECT_FALSE(PhysicsInstance_Get(m_world.get(), ball, PhysicsValue::SpeedX, 0, 0, &value));
    EXPECT_FALSE(PhysicsInstance_Set(m_world.get(), ball, PhysicsValue::SpeedX, 1, 0));
    // Read-only values and the collision values outside a collision write or read nothing.
    EXPECT_FALSE(PhysicsInstance_Set(m_world.get(), ball, PhysicsValue::Mass, 1, 60));
    // The number of points is readable outside a collision, as 0, while a collision position is
    // refused because there is none to give.
    EXPECT_EQ(Get(ball, PhysicsValue::CollisionPoints), 0);
    EXPECT_FALSE(PhysicsInstance_Get(m_world.get(), ball, PhysicsValue::CollisionX, 0, 60, &value));
}

TEST_F(PhysicsInstanceBodyTest, AChangedObjectTakesItsOwnBodyOrNone)
{
    CInstalled<PhysicsDriver> real(g_PhysicsDriver, Physics_Driver());
    // The world is passed on as an opaque handle; it is the same address under another type.
    auto* handle = reinterpret_cast<PhysicsWorldHandle*>(m_world.get());
    CObjectType& crate = PhysicsObject("crate");
    crate.shapeKind = 1;
    crate.shapePoints = {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}};
    const int32_t plain = MakeObject("plain", -1);
    CGameInstance* instance = Placed(PhysicsObject("ball"));
    ASSERT_NE(FixtureOf(instance), nullptr);

    instance->ChangeObject(crate.index, handle);
    ASSERT_NE(FixtureOf(instance), nullptr);
    EXPECT_EQ(FixtureOf(instance)->GetType(), b2Shape::e_polygon);
    // One entry shows that the circle's body was replaced and not kept beside the new one.
    EXPECT_EQ(m_world->Objects().size(), 1u);
    instance->ChangeObject(plain, handle);
    EXPECT_EQ(instance->physicsObject, nullptr);
    EXPECT_TRUE(m_world->Objects().empty());
    // Without a world to make it in, the new object's body is not made.
    instance->ChangeObject(crate.index, handle);
    // The new object does use physics, so the null body below comes from the missing world alone.
    // The crate's body is gone all the same.
    instance->ChangeObject(PhysicsObject("ball2").index, nullptr);
    EXPECT_EQ(instance->physicsObject, nullptr);
    Instance_ClearDeferred();
}

TEST_F(PhysicsInstanceBodyTest, AWriteThatIsNotAFiniteNumberIsRefusedWithItsMessage)
{
    CInstalled<PhysicsDriver> real(g_PhysicsDriver, Physics_Driver());
    const CBuiltinTable table;
    CGameInstance* ball = Placed(PhysicsObject("ball"), 1, 1, 30, 40);
    const CPhysicsObject& body = *Physics_ObjectOf(ball);
    for (const char* name : {"phy_position_x", "phy_speed_y", "phy_rotation", "phy_linear_damping", "phy_bullet"}) {
        // 1e300 is finite as a double but too large for the float the body keeps, so it counts as
        // not finite too.
        for (const double value : {static_cast<double>(kPhysicsNaN), -HUGE_VAL, 1e300}) {
            SCOPED_TRACE(testing::Message() << name << " = " << value);
            // The write returns true although the value is refused; the message is the only sign
            // of the refusal.
            const std::string message = Reported([&] { EXPECT_TRUE(BuiltinSet(ball, name, value)); });
            EXPECT_NE(message.find("\n" + std::string(name) + ": not a finite number\n"), std::string::npos) << message;
        }
    }
    // Everything still has its value from before the loop: 30 px is 3 m, and 0.1 is the damping
    // the object gave the body.
    EXPECT_FLOAT_EQ(body.GetX(), 3);
    EXPECT_FLOAT_EQ(body.GetLinearVelY(), 0);
    EXPECT_FLOAT_EQ(body.GetRotation(), 0);
    EXPECT_FALSE(body.IsBullet());
    EXPECT_FLOAT_EQ(body.GetLinearDamping(), 0.1f);
}

}  // namespace
