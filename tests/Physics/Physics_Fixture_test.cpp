// Fixture templates: shapes and values the physics library would refuse are refused here, with
// a message, before any library call.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Physics/PhysicsTestSupport.h"

namespace {

using ::testing::HasSubstr;

// Reported runs the callable and returns the messages raised meanwhile. Refusals are therefore
// checked in two halves: the false result inside the lambda and the text outside.
class PhysicsFixtureTest : public PhysicsWorldTest {};

TEST_F(PhysicsFixtureTest, PolygonPointsRunClockwiseOnScreenAndStopAtEight)
{
    // With y growing downwards, (0, 0), (1, 0), (1, 1) goes right and then down, which is
    // clockwise on the screen.
    CPhysicsFixture fixture(7);
    fixture.SetPolygonShape();
    EXPECT_TRUE(fixture.AddPoint(0, 0));
    EXPECT_TRUE(fixture.AddPoint(1, 0));
    EXPECT_TRUE(fixture.AddPoint(1, 1));
    CPhysicsFixture reversed(8);
    reversed.SetPolygonShape();
    EXPECT_TRUE(reversed.AddPoint(0, 0));
    EXPECT_TRUE(reversed.AddPoint(1, 1));
    // Two points have no direction of turn, so the order can only be judged, and refused, at the
    // third.
    EXPECT_THAT(Reported([&] { EXPECT_FALSE(reversed.AddPoint(1, 0)); }),
                HasSubstr("ERROR: The polygon shape for fixture 8 is ordered anti-clockwise on the screen"));
    EXPECT_EQ(reversed.Points().size(), 3u);  // the point stays

    // An octagon takes 8 points; the ninth is refused.
    CPhysicsFixture octagon(9);
    octagon.SetPolygonShape();
    // Steps of 45 degrees round the unit circle; a growing angle runs clockwise when y points
    // down.
    for (int32_t i = 0; i < 8; ++i) {
        const double angle = i * PHYSICS_PI / 4;
        EXPECT_TRUE(octagon.AddPoint(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))));
    }
    EXPECT_FALSE(octagon.AddPoint(0.5f, 0.5f));
    // Unlike a point in the wrong order, which is reported but kept, a point over the limit is not
    // stored.
    EXPECT_EQ(octagon.Points().size(), 8u);
    // All eight are true corners, so the hull drops none.
    EXPECT_EQ(Physics_PolygonHull(octagon.Points()).size(), 8u);
}

// The message names which fault the point made: the order, a dent, or points on one line.
TEST_F(PhysicsFixtureTest, ARefusedPolygonPointNamesItsFault)
{
    // In the dent case the path turns one way at (1, 1) and the other way at (0.9, 0.1), where the
    // cross product of the two edges is 0.01 - 0.81 = -0.8. Only one corner disagrees, so it is a
    // dent and not a reversed order.
    const struct {
        const char* what;
        std::vector<PhysicsPoint> points;  // the last one is refused
        const char* message;
    } cases[] = {
        {"anti-clockwise", {{0, 0}, {1, 1}, {1, 0}}, "ERROR: The polygon shape for fixture 4 is ordered anti-clockwise on the screen"},
        {"a dent", {{0, 0}, {1, 0}, {1, 1}, {0.9f, 0.1f}}, "ERROR: The polygon shape for fixture 4 is not convex"},
        {"on one line", {{0, 0}, {1, 0}, {2, 0}}, "ERROR: The polygon shape for fixture 4 has points 0, 1 and 2 on one line"},
        {"the first point again", {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
         "ERROR: The polygon shape for fixture 4 has points 0 and 3 at one place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPhysicsFixture fixture(4);
        fixture.SetPolygonShape();
        // The points before the last must pass without any message, which ties the fault to the
        // last point alone.
        for (size_t i = 0; i + 1 < c.points.size(); ++i)
            EXPECT_EQ(Reported([&] { EXPECT_TRUE(fixture.AddPoint(c.points[i].x, c.points[i].y)); }), "") << i;
        const PhysicsPoint last = c.points.back();
        EXPECT_THAT(Reported([&] { EXPECT_FALSE(fixture.AddPoint(last.x, last.y)); }), HasSubstr(c.message));
    }
}

TEST_F(PhysicsFixtureTest, PolygonsWithoutAnAreaHaveNoHull)
{
    // An empty hull means the points enclose no usable area. Points 0.001 apart merge into one,
    // and the sliver's area is only 0.00000005. One NaN spoils the whole set. Points that are not
    // corners are dropped: the square's inner point leaves 4 of 5, and (1, 0) on a straight edge
    // leaves 3 of 4.
    const struct {
        const char* what;
        std::vector<PhysicsPoint> points;
        size_t hull;
    } cases[] = {
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0},
        {"two points", {{0, 0}, {1, 0}}, 0},
        {"one point", {{0, 0}}, 0},
        {"welded", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, 0},
        {"a sliver", {{0, 0}, {1, 0}, {2, 1e-7f}}, 0},
        {"not finite", {{0, 0}, {1, 0}, {kPhysicsNaN, 1}}, 0},
        {"a square with an inner point", {{0, 0}, {1, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}}, 4},
        {"a collinear edge point", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics_PolygonHull(c.points).size(), c.hull);
    }
}

TEST_F(PhysicsFixtureTest, SizesAndMaterialsTheLibraryRefusesAreRefused)
{
    CPhysicsFixture fixture(3);
    // Each lambda holds the one fixture by reference, so the refusals run one after another on the
    // same object.
    const struct {
        const char* what;
        std::function<bool()> set;
    } refused[] = {
        {"radius 0", [&] { return fixture.SetCircleShape(0); }},
        {"negative radius", [&] { return fixture.SetCircleShape(-1); }},
        {"NaN radius", [&] { return fixture.SetCircleShape(kPhysicsNaN); }},
        {"box of width 0", [&] { return fixture.SetBoxShape(0, 1); }},
        {"infinite box", [&] { return fixture.SetBoxShape(kPhysicsInf, 1); }},
        {"edge of length 0", [&] { return fixture.SetEdgeShape(1, 1, 1, 1); }},
        {"NaN edge", [&] { return fixture.SetEdgeShape(0, 0, kPhysicsNaN, 1); }},
        {"negative density", [&] { return fixture.SetDensity(-1); }},
        {"NaN density", [&] { return fixture.SetDensity(kPhysicsNaN); }},
        {"negative friction", [&] { return fixture.SetFriction(-0.5f); }},
        {"infinite restitution", [&] { return fixture.SetRestitution(kPhysicsInf); }},
        {"negative damping", [&] { return fixture.SetLinearDamping(-1); }},
        {"NaN angular damping", [&] { return fixture.SetAngularDamping(kPhysicsNaN); }},
    };
    // A valid circle is set first, so the checks after the loop can show that no refused shape
    // replaced it.
    ASSERT_TRUE(fixture.SetCircleShape(2));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(Reported([&] { EXPECT_FALSE(c.set()); }), "");
    }
    EXPECT_EQ(fixture.Shape(), PhysicsShapeKind::Circle);
    EXPECT_FLOAT_EQ(fixture.Radius(), 2);
    // Density 0 and friction 0.2 are the starting values, still there after the refused ones.
    EXPECT_FLOAT_EQ(fixture.Density(), 0);
    EXPECT_FLOAT_EQ(fixture.Friction(), 0.2f);

    // A negative box extent counts by its size.
    ASSERT_TRUE(fixture.SetBoxShape(-2, -3));
    EXPECT_FLOAT_EQ(fixture.HalfWidth(), 2);
    EXPECT_FLOAT_EQ(fixture.HalfHeight(), 3);
    // Groups keep 16 signed bits.
    EXPECT_NE(Reported([&] { fixture.SetGroup(40000); }), "");
    // The value is held at the limit and not cut to 16 bits, which would turn 40000 into -25536.
    EXPECT_EQ(fixture.Group(), 32767);
    fixture.SetGroup(-40000);
    EXPECT_EQ(fixture.Group(), -32768);
}

TEST_F(PhysicsFixtureTest, ShapesThatCannotBindSayWhy)
{
    const int32_t thing = MakeObject("thing", -1);
    CGameInstance* instance = Create(thing, 10, 10);
    CPhysicsFixture none(1);
    CPhysicsFixture polygon(2);
    polygon.SetPolygonShape();
    // Two points are each accepted by AddPoint; the shortage only shows when the fixture is bound.
    polygon.AddPoint(0, 0);
    polygon.AddPoint(1, 0);
    CPhysicsFixture collinear(3);
    collinear.SetPolygonShape();
    // The third point raises the one-line message, which is caught here as it is not what this
    // test is about. The point is kept, so binding sees three points without an area rather than
    // too few.
    Reported([&] {
        for (float x : {0.0f, 1.0f, 2.0f})
            collinear.AddPoint(x, 0);
    });
    CPhysicsFixture chain(4);
    chain.SetChainShape(false);
    chain.AddPoint(0, 0);
    // Two points 0.001 apart count as one place, which leaves the open chain without a segment.
    chain.AddPoint(0, 0.001f);
    CPhysicsFixture loop(5);
    // A closed chain needs at least three points; two would run back over the same line.
    loop.SetChainShape(true);
    loop.AddPoint(0, 0);
    loop.AddPoint(1, 0);
    const struct {
        const CPhysicsFixture* fixture;
        const char* message;
    } cases[] = {
        {&none, "No fixture shape data present for thing"},
        {&polygon, "Too few vertices in polygon shape fixture for thing"},
        {&collinear, "The polygon shape fixture for thing has no area"},
        {&chain, "The chain shape fixture for thing needs more points"},
        {&loop, "The chain shape fixture for thing needs more points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_THAT(Reported([&] { EXPECT_EQ(m_world->BindFixture(*c.fixture, instance, 0, 0), -1); }),
                    HasSubstr(c.message));
    }
    // Checked after all five refusals: a failed binding must not leave the instance with a physics
    // object.
    EXPECT_EQ(instance->physicsObject, nullptr);
}

TEST_F(PhysicsFixtureTest, TheTableHandsOutIdsThatAreNeverReused)
{
    // Other tests may already have taken ids from the table, so the ids are compared with each
    // other and not with fixed numbers.
    CPhysicsFixture* first = PhysicsFixture_Create();
    CPhysicsFixture* second = PhysicsFixture_Create();
    const int32_t a = first->Id();
    const int32_t b = second->Id();
    EXPECT_GE(a, 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(PhysicsFixture_Find(a), first);
    EXPECT_TRUE(PhysicsFixture_Delete(a));
    // A second delete of the same id finds nothing and returns false.
    EXPECT_FALSE(PhysicsFixture_Delete(a));
    EXPECT_EQ(PhysicsFixture_Find(a), nullptr);
    CPhysicsFixture* third = PhysicsFixture_Create();
    // The free id a is passed over: the next one follows the highest id handed out so far.
    EXPECT_EQ(third->Id(), b + 1);
    // The remaining two are deleted so that they do not stay in the table for later tests.
    EXPECT_TRUE(PhysicsFixture_Delete(b));
    EXPECT_TRUE(PhysicsFixture_Delete(third->Id()));
}

}  // namespace
