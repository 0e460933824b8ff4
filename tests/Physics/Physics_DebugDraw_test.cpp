// The debug views on an offscreen device at a known scale: the library's shapes in its colours,
// centres of mass as 0.4 m axes, joint lines, one instance's outlines and joints in the current
// colour, the colour and flag tables, and nothing drawn where there is nothing to draw or the
// points are not finite.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Graphics/PixelColours.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Physics/Box2D/Physics_DebugDrawBox2D.h"
#include "Physics/Particle/Physics_ParticleSystem.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_DebugDraw.h"
#include "Physics/Physics_Joint.h"

namespace {

using LitPixels = GraphicsDeviceTest::LitPixels;

// Matches the whole 32-bit word, alpha included, so a pixel blended even slightly off the colour
// is not counted. The flush comes first so that what the test has just drawn is in the pixels
// being scanned.
LitPixels LitOf(uint32_t argb)
{
    GraphicsDeviceTest::FlushAll();
    return GraphicsDeviceTest::LitWhere([argb](uint32_t pixel) { return pixel == argb; });
}

// Counts every pixel that is not black, whoever drew it. A test that draws several cases in one
// scene must therefore clear the screen between them, or expect nothing from each.
LitPixels AnyLit()
{
    GraphicsDeviceTest::FlushAll();
    return GraphicsDeviceTest::LitWhere([](uint32_t pixel) { return pixel != kBlack; });
}

// A line drawn between two points lies within a pixel of their box.
void ExpectSpan(const LitPixels& lit, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The box of an empty result says nothing, so the count is checked as well as the edges.
    EXPECT_GT(lit.count, 0);
    // The ends may come in either order: an axis from (32, 32) up to (32, 28) gives top 28 and
    // bottom 32.
    EXPECT_NEAR(lit.left, std::min(x1, x2), 1);
    EXPECT_NEAR(lit.right, std::max(x1, x2), 1);
    EXPECT_NEAR(lit.top, std::min(y1, y2), 1);
    EXPECT_NEAR(lit.bottom, std::max(y1, y2), 1);
}

// The debug colour words hold red in the low byte and no alpha, while screen pixels are compared
// as ARGB: 0xB3B3E6 becomes 0xFFE6B3B3.
uint32_t Opaque(uint32_t bgr)
{
    return ColourAlphaToARGB(bgr, 255);
}

TEST(PhysicsDebugColour, LibraryColoursBecomeColourWords)
{
    // The last but one case covers the range: -1 becomes 0, 2 becomes 0xFF and NaN becomes 0. The
    // 0.998 case tells two scalings apart: times 256, cut and capped at 255, it gives 0xFF, while
    // times 255 it would give 0xFE.
    constexpr float nan = kPhysicsNaN;
    const struct {
        float r, g, b;
        uint32_t word;
    } cases[] = {
        {0.5f, 0, 0, 0x000080},       {1, 1, 1, 0xFFFFFF},           {0, 0.5f, 1, 0xFF8000},
        {0.9f, 0.7f, 0.7f, 0xB3B3E6}, {0.5f, 0.9f, 0.5f, 0x80E680}, {0.998f, 0.25f, 0, 0x0040FF},
        {-1, 2, nan, 0x00FF00},       {0, 0, 0, 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << ", " << c.g << ", " << c.b);
        EXPECT_EQ(PhysicsDebug_Colour(c.r, c.g, c.b), c.word);
    }
}

TEST(PhysicsDebugFlags, ScriptFlagsSetTheLibrarysFlags)
{
    // The oriented box and core shape flags have no counterpart in the library and give 0. Mixed
    // values keep only the bits that map: 127 and -1 both give 31, the library's five flags
    // together, and 128 lies above the script flags and gives 0.
    const struct {
        int32_t script;
        uint32_t library;
    } cases[] = {
        {PHYSICS_DEBUG_SHAPES, b2Draw::e_shapeBit},
        {PHYSICS_DEBUG_JOINTS, b2Draw::e_jointBit},
        {PHYSICS_DEBUG_COMS, b2Draw::e_centerOfMassBit},
        {PHYSICS_DEBUG_AABB, b2Draw::e_aabbBit},
        {PHYSICS_DEBUG_OBB, 0},
        {PHYSICS_DEBUG_CORE_SHAPES, 0},
        {PHYSICS_DEBUG_COLLISION_PAIRS, b2Draw::e_pairBit},
        {127, 31},
        {128, 0},
        {-1, 31},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhysicsDebug_LibraryFlags(c.script), c.library) << c.script;
}

// A physics world over the objects of the world tests, drawn on the offscreen device.
class PhysicsDebugDrawTest : public PhysicsWorldTest {
public:
    // The class derives from the world fixture, not the device one, so gtest would not run the
    // device's suite hooks by itself. They are forwarded here, and the tests of the suite share
    // one device.
    static void SetUpTestSuite() { GraphicsDeviceTest::SetUpTestSuite(); }
    static void TearDownTestSuite() { GraphicsDeviceTest::TearDownTestSuite(); }

protected:
    void SetUp() override
    {
        // The base goes first because MakeObject and the world belong to it.
        PhysicsWorldTest::SetUp();
        m_thing = MakeObject("thing", -1);
        if (GraphicsDeviceTest::s_window == nullptr)
            GTEST_SKIP() << "no OpenGL device";
        // Reached only with a window: GTEST_SKIP returns from SetUp, and gtest does not run the
        // body of a skipped test.
        GraphicsDeviceTest::BeginScene();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the scene ends before the world that was drawn
        // into it goes.
        GraphicsDeviceTest::EndScene();
        PhysicsWorldTest::TearDown();
    }
    // Clears to opaque black, the background that AnyLit counts against.
    static void ClearScreen() { Graphics::Clear(0xFF000000u, 7); }

    // A body that draws nothing of itself in the instance view: one edge fixture.
    CGameInstance* Hidden(float x, float y, float density)
    {
        CPhysicsFixture edge(3);
        edge.SetEdgeShape(0, 0, 0.1f, 0);
        // Density decides the kind of body: 0 makes it static, anything above makes it dynamic.
        // Joint tests pair a static body with a dynamic one this way.
        edge.SetDensity(density);
        return Body(m_thing, x, y, edge);
    }

    int32_t m_thing = -1;
};

TEST_F(PhysicsDebugDrawTest, TheWorldViewFillsShapesInTheLibrarysColoursAndKeepsTheCallersColour)
{
    // Density 0 here and 1 for the circle give one static and one dynamic body, so both library
    // colours appear in one view.
    Body(m_thing, 16, 32, Box(10, 10, 0));
    Body(m_thing, 46, 32, Circle(8, 1));
    GR_SetColour(0x123456);
    Physics_WorldDrawDebug(m_world.get(), PHYSICS_DEBUG_SHAPES);
    // Only the colour bits are compared; the alpha is left out of the check.
    EXPECT_EQ(GR_GetColour() & 0x00FFFFFF, 0x123456u);
    // Static bodies are green-grey, awake dynamic ones pink, as the library colours them.
    ExpectSpan(LitOf(Opaque(PhysicsDebug_Colour(0.5f, 0.9f, 0.5f))), 6, 22, 26, 42);
    // Radius 8 around (46, 32) spans 38 to 54 across and 24 to 40 down.
    ExpectSpan(LitOf(Opaque(PhysicsDebug_Colour(0.9f, 0.7f, 0.7f))), 38, 24, 54, 40);
    // The spans would also fit bare outlines; the centre pixels show that the shapes are filled.
    EXPECT_EQ(GraphicsDeviceTest::Pixel(16, 32), Opaque(0x80E680));
    EXPECT_EQ(GraphicsDeviceTest::Pixel(46, 32), Opaque(0xB3B3E6));
}

TEST_F(PhysicsDebugDrawTest, CentresOfMassDrawFourTenthsOfAMetreAxesAtTheWorldsScale)
{
    // The axes are 0.4 m long, so their length in pixels is 0.4 / scale: 4 at 0.1 and 8 at 0.05.
    // Angles turn anti-clockwise on the screen, so at 90 degrees the red x axis points up to (32,
    // 28) and the blue y axis right to (36, 32).
    const struct {
        float scale;
        float angle;
        int32_t redX, redY, blueX, blueY;  // where each axis ends, from (32, 32)
    } cases[] = {
        {0.1f, 0, 36, 32, 32, 36},
        {0.05f, 0, 40, 32, 32, 40},
        {0.1f, 90, 32, 28, 36, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", angle " << c.angle);
        ClearScreen();
        // The scale is given at construction, so each case builds its own world instead of using
        // m_world.
        CPhysicsWorld world(c.scale, 60);
        CGameInstance* instance = Create(m_thing, 32, 32);
        instance->i_imageangle = c.angle;
        CPhysicsFixture box(1);
        box.SetBoxShape(1, 1);
        ASSERT_EQ(world.BindFixture(box, instance, 0, 0), 0);
        Physics_WorldDrawDebug(&world, PHYSICS_DEBUG_COMS);
        // Both axes start at (32, 32), where only one colour can remain; the one pixel of
        // tolerance in ExpectSpan allows for it.
        const LitPixels red = LitOf(kRed);
        const LitPixels blue = LitOf(kBlue);
        ExpectSpan(red, 32, 32, c.redX, c.redY);
        ExpectSpan(blue, 32, 32, c.blueX, c.blueY);
        // Only the axes: the shape is not drawn.
        EXPECT_EQ(AnyLit().count, red.count + blue.count);
        // The instance outlives this iteration but the world does not, so its physics object is
        // released while the world still exists.
        instance->physicsObject.reset();
    }
}

TEST_F(PhysicsDebugDrawTest, FlagsWithoutALibraryFlagAndNoWorldDrawNothing)
{
    Body(m_thing, 32, 32, Box(10, 10, 0));
    for (int32_t flags : {PHYSICS_DEBUG_OBB, PHYSICS_DEBUG_CORE_SHAPES, PHYSICS_DEBUG_OBB | PHYSICS_DEBUG_CORE_SHAPES,
                          0, 128}) {
        // No clearing is needed between flags, since each must leave the screen black.
        Physics_WorldDrawDebug(m_world.get(), flags);
        EXPECT_EQ(AnyLit().count, 0) << flags;
    }
    // A null world is accepted even with every script flag set.
    Physics_WorldDrawDebug(nullptr, 127);
    EXPECT_EQ(AnyLit().count, 0);
    // The bounding box flag does draw.
    Physics_WorldDrawDebug(m_world.get(), PHYSICS_DEBUG_AABB);
    // Comes last because it marks the screen. It also shows that there was a body to draw, so the
    // zeros above mean something.
    EXPECT_GT(AnyLit().count, 0);
}

TEST_F(PhysicsDebugDrawTest, TheJointFlagDrawsTheLineBetweenTheAnchors)
{
    // Only the joint flag is passed below, so the bodies add no pixels of their own.
    CGameInstance* a = Hidden(8, 50, 0);
    CGameInstance* b = Hidden(56, 50, 1);
    ASSERT_GE(PhysicsJoint_CreateDistance(m_world.get(), Physics_ObjectOf(a), Physics_ObjectOf(b), 8, 50, 56, 50,
                                          false),
              1);
    Physics_WorldDrawDebug(m_world.get(), PHYSICS_DEBUG_JOINTS);
    // The library adds a square point of 8 pixels at the rest length's end.
    const LitPixels lit = AnyLit();
    EXPECT_NEAR(lit.left, 8, 1);
    // The 8 pixel point centred on x = 56 reaches about 4 pixels past the line's end, hence the
    // tolerance of 5 here and for top and bottom.
    EXPECT_NEAR(lit.right, 56, 5);
    EXPECT_NEAR(lit.top, 50, 5);
    EXPECT_NEAR(lit.bottom, 50, 5);
    const std::vector<uint32_t> screen = GraphicsDeviceTest::ReadScreen();
    // Samples columns 12, 20, 28, 36 and 44, stopping short of the square point that begins near
    // 52. One lit pixel in each column means a line one pixel thick, without a gap at the samples.
    for (int32_t x = 12; x <= 44; x += 8) {
        int32_t column = 0;
        for (int32_t y = 40; y <= 60; ++y)
            column += screen[static_cast<size_t>(y) * GraphicsDeviceTest::kSize + x] != kBlack ? 1 : 0;
        EXPECT_EQ(column, 1) << x;
    }
}

TEST_F(PhysicsDebugDrawTest, TheInstanceViewOutlinesCirclesAndPolygonsInTheCurrentColour)
{
    CPhysicsFixture edge(3);
    ASSERT_TRUE(edge.SetEdgeShape(-1, 0, 1, 0));
    // The half width follows the turned shape: a box of half size 10 at 45 degrees reaches 10 *
    // 1.414 = 14.1 pixels, so 14. An edge is neither circle nor polygon and draws nothing.
    const struct {
        const char* name;
        CPhysicsFixture fixture;
        float angle;
        int32_t half;  // the outline's half width in pixels; 0: nothing drawn
    } cases[] = {
        {"box", Box(10, 6, 0), 0, 10},
        {"turned box", Box(10, 10, 0), 45, 14},
        {"circle", Circle(8, 0), 0, 8},
        {"edge", edge, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        // Instances of earlier cases stay in the world. They do not disturb the count, because the
        // view draws only the instance it is given.
        CGameInstance* instance = Create(m_thing, 32, 32);
        instance->i_imageangle = c.angle;
        ASSERT_GE(m_world->BindFixture(c.fixture, instance, 0, 0), 0);
        GR_SetColour(0x00FF00);
        Physics_InstanceDrawDebug(instance);
        const LitPixels lit = AnyLit();
        if (c.half == 0) {
            EXPECT_EQ(lit.count, 0);
            continue;
        }
        // Equal counts mean that every lit pixel has the current colour.
        EXPECT_EQ(LitOf(kGreen).count, lit.count);
        EXPECT_NEAR(lit.left, 32 - c.half, 1);
        EXPECT_NEAR(lit.right, 32 + c.half, 1);
        EXPECT_EQ(GraphicsDeviceTest::Pixel(32, 32), kBlack);  // outlines only
    }
}

TEST_F(PhysicsDebugDrawTest, TheInstanceViewDrawsItsJointsByKind)
{
    // The lambdas give creators with different arguments one signature. A revolute joint is a mark
    // 2 pixels either side of its anchor, 14 to 18 by 38 to 42. The pulley's span joins ground
    // anchors at y = 10 with bodies at y = 40. Rope and weld joints draw nothing.
    const struct {
        const char* name;
        std::function<int32_t(CPhysicsWorld*, CPhysicsObject*, CPhysicsObject*)> create;
        int32_t x1, y1, x2, y2;  // the span of what is drawn; x1 < 0: nothing
    } cases[] = {
        {"distance", [](auto* w, auto* a, auto* b) { return PhysicsJoint_CreateDistance(w, a, b, 16, 40, 48, 40, false); },
         16, 40, 48, 40},
        {"revolute",
         [](auto* w, auto* a, auto* b) {
             return PhysicsJoint_CreateRevolute(w, a, b, 16, 40, 0, 0, false, 0, 0, false, false);
         },
         14, 38, 18, 42},
        {"prismatic",
         [](auto* w, auto* a, auto* b) {
             return PhysicsJoint_CreatePrismatic(w, a, b, 16, 40, 1, 0, 0, 0, false, 0, 0, false, false);
         },
         16, 40, 48, 40},
        {"pulley",
         [](auto* w, auto* a, auto* b) {
             return PhysicsJoint_CreatePulley(w, a, b, 16, 10, 48, 10, 0, 0, 0, 0, 1, false);
         },
         16, 10, 48, 40},
        {"rope", [](auto* w, auto* a, auto* b) { return PhysicsJoint_CreateRope(w, a, b, 16, 40, 48, 40, 5, false); },
         -1, 0, 0, 0},
        {"weld", [](auto* w, auto* a, auto* b) { return PhysicsJoint_CreateWeld(w, a, b, 16, 40, 0, 0, 0, false); },
         -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScreen();
        // The hidden bodies draw nothing in this view, so whatever is lit comes from the joint.
        CGameInstance* a = Hidden(16, 40, 0);
        CGameInstance* b = Hidden(48, 40, 1);
        ASSERT_GE(c.create(m_world.get(), Physics_ObjectOf(a), Physics_ObjectOf(b)), 1);
        // The view is asked for the joint's second body, so a joint must be found from that side
        // too.
        Physics_InstanceDrawDebug(b);
        const LitPixels lit = AnyLit();
        if (c.x1 < 0)
            EXPECT_EQ(lit.count, 0);
        else
            ExpectSpan(lit, c.x1, c.y1, c.x2, c.y2);
        a->physicsObject.reset();
        b->physicsObject.reset();
    }
}

TEST_F(PhysicsDebugDrawTest, ParticlesAreOutlinesOfTheirRadiusInTheirColours)
{
    CParticleSystem system;
    ASSERT_EQ(system.SetRadius(0.5f), EParticleResult::Ok);
    // Alpha does not hide a particle: blue with alpha 0 is still drawn in full blue. A colour with
    // all four parts 0 counts as unset and is drawn white.
    const struct {
        float x, y;
        CParticleColour colour;
        uint32_t drawn;
    } particles[] = {
        {2, 3.2f, {255, 0, 0, 255}, kRed},
        {4.4f, 3.2f, {0, 0, 255, 0}, kBlue},
        {3.2f, 1.2f, {0, 0, 0, 0}, kWhite},
    };
    for (const auto& p : particles) {
        CParticleDef def;
        def.position = {p.x, p.y};
        def.colour = p.colour;
        ASSERT_GE(system.CreateParticle(def), 0);
    }
    GR_SetColour(0x123456);
    // Takes pixels per metre, the inverse of the world's scale, so the radius of 0.5 m becomes the
    // 5 pixels checked below.
    Physics_ParticlesDrawDebug(system, 1 / kScale);
    EXPECT_EQ(GR_GetColour() & 0x00FFFFFF, 0x123456u);
    for (const auto& p : particles) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        // Rounded, because the float quotient may fall just under the whole pixel and a plain cast
        // would then lose one.
        const int32_t x = static_cast<int32_t>(std::lround(p.x / kScale));
        const int32_t y = static_cast<int32_t>(std::lround(p.y / kScale));
        ExpectSpan(LitOf(p.drawn), x - 5, y - 5, x + 5, y + 5);
        EXPECT_EQ(GraphicsDeviceTest::Pixel(x, y), kBlack);
    }
}

TEST_F(PhysicsDebugDrawTest, NothingIsDrawnWithoutABodyOrForPointsThatAreNotFinite)
{
    Physics_InstanceDrawDebug(nullptr);
    // This instance exists but was never bound to a fixture, so it has no body.
    Physics_InstanceDrawDebug(Create(m_thing, 32, 32));
    EXPECT_EQ(AnyLit().count, 0);

    // The library's drawing callbacks are called by hand, so bad values can be passed straight in.
    CPhysicsDebugRender render(m_world.get());
    const b2Color white(1, 1, 1);
    const b2Vec2 good(3, 3);
    for (const b2Vec2 bad : {b2Vec2(kPhysicsNaN, 3), b2Vec2(3, kPhysicsInf), b2Vec2(-kPhysicsInf, kPhysicsNaN)}) {
        // One good vertex among bad ones: the whole polygon must be dropped, not just its bad
        // corners.
        const b2Vec2 triangle[] = {bad, good, bad};
        render.DrawPolygon(triangle, 3, white);
        render.DrawSolidPolygon(triangle, 3, white);
        render.DrawCircle(bad, 1, white);
        render.DrawSolidCircle(bad, 1, b2Vec2(1, 0), white);
        render.DrawSegment(bad, good, white);
        render.DrawPoint(bad, 4, white);
        render.DrawTransform(b2Transform(bad, b2Rot(0)));
        b2Transform turned(good, b2Rot(0));
        // The position is finite here and only the rotation is bad, so the ends of the axes must
        // be checked as well as the origin.
        turned.q.c = bad.x;
        turned.q.s = bad.y;
        render.DrawTransform(turned);
    }
    // Now the centres are good and only the sizes are not finite.
    render.DrawCircle(good, kPhysicsNaN, white);
    render.DrawSolidCircle(good, kPhysicsInf, b2Vec2(1, 0), white);
    render.DrawPoint(good, kPhysicsNaN, white);
    // Too few vertices for a filled polygon.
    const b2Vec2 two[] = {good, b2Vec2(5, 5)};
    render.DrawSolidPolygon(two, 2, white);
    // A vertex count of 0 must draw nothing, even though the array has points.
    render.DrawPolygon(two, 0, white);
    // One check covers all the calls above, since nothing was cleared in between.
    EXPECT_EQ(AnyLit().count, 0);
}

}  // namespace
