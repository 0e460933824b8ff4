// Particles drawn on the offscreen back buffer: the 14 built-in shapes, colour and alpha, size,
// scale and orientation, additive blending, sprite frames, the drawing order and the system's
// offset.
#include "ParticleTestSupport.h"

#include "Graphics/Graphics_RenderStates.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"

#include <cmath>
#include <functional>

namespace {

// What each shape shows at a distance d from the image centre (dx, dy from the pixel's centre):
// where it must be opaque (level >= 0.9) and where clear (level <= 0.1).
struct ShapeRule {
    // The two predicates need not cover every pixel: a distance that neither accepts is left
    // unchecked, which leaves room for soft edges. For shape 5, d from 27 to 30 must be opaque and
    // d up to 23 or above 32 clear, while 25 may have any level.
    int32_t shape;
    std::function<bool(double dx, double dy, double d)> opaque;
    std::function<bool(double dx, double dy, double d)> clear;
};

// The table is built on the first call and shared after that. The two local lambdas are copied
// into the std::function members, so the rules do not depend on these locals after the return.
const std::vector<ShapeRule>& ShapeRules()
{
    // Pixel centres lie half a pixel off the image centre, so this takes just the four middle
    // pixels, at d = 0.71; the next ones are at 1.58.
    auto centre = [](double, double, double d) { return d <= 1.0; };
    // The middle of a side is only 31.5 away and a corner pixel 44.5, so d > 40 picks pixels near
    // the four corners.
    auto corners = [](double, double, double d) { return d > 40.0; };
    static const std::vector<ShapeRule> rules = {
        {0, [](double, double, double d) { return d <= 2; }, [](double, double, double d) { return d > 4; }},
        {1, [](double, double, double d) { return d <= 28; }, [](double, double, double d) { return d > 32; }},
        {2, [](double dx, double dy, double) { return std::fabs(dx) <= 28 && std::fabs(dy) <= 28; },
         [](double, double, double) { return false; }},
        {3, [](double dx, double dy, double) { return std::fabs(dx) <= 28 && std::fabs(dy) <= 1; },
         [](double, double dy, double) { return std::fabs(dy) > 4; }},
        {4, centre, corners},
        {5, [](double, double, double d) { return d >= 27 && d <= 30; },
         [](double, double, double d) { return d <= 23 || d > 32; }},
        {6, [](double, double, double d) { return std::fabs(d - 24) <= 0.5; },
         [](double, double, double d) { return d <= 2 || d > 40; }},
        {7, centre, [](double, double, double d) { return d > 32; }},
        {8, centre, corners},
        {9, centre, corners},
        {10, centre, corners},
        {11, centre, corners},
        {12, centre, corners},
        {13, centre, corners},
    };
    return rules;
}

TEST_F(ParticleDrawTest, EachShapeShowsItsOpaqueAndClearParts)
{
    for (const ShapeRule& rule : ShapeRules()) {
        RestartScene();
        const OneParticle one = MakeOneParticle(rule.shape);
        const std::vector<uint32_t> screen = DrawAndRead(one.system);
        int32_t opaque = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                // Measured from the pixel's own centre: column 31 gives -0.5 and column 32 gives
                // 0.5, so the rules are symmetric about the middle.
                const double dx = x + 0.5 - 32;
                const double dy = y + 0.5 - 32;
                const double d = std::hypot(dx, dy);
                if (rule.opaque(dx, dy, d)) {
                    ++opaque;
                    ASSERT_GE(Level(screen, x, y), 0.9) << "shape " << rule.shape << " at " << x << "," << y;
                }
                if (rule.clear(dx, dy, d)) {
                    ASSERT_LE(Level(screen, x, y), 0.1) << "shape " << rule.shape << " at " << x << "," << y;
                }
            }
        }
        // A rule whose opaque part matched no pixel would otherwise pass without having tested it.
        EXPECT_GT(opaque, 0) << rule.shape;
        // Shutdown empties the systems and types for the next shape but drops the shape textures
        // too, so they have to be made again before anything else is drawn.
        Particle_Shutdown();
        Particle_CreateTextures();
    }
}

TEST_F(ParticleDrawTest, SphereFadesOutwards)
{
    const OneParticle one = MakeOneParticle(7);
    const std::vector<uint32_t> screen = DrawAndRead(one.system);
    // Walks from the middle to the right edge along one row; equal neighbours are allowed, so
    // rounding to 8 bits does no harm.
    for (int32_t x = 33; x < 63; ++x)
        EXPECT_LE(Level(screen, x, 32), Level(screen, x - 1, 32)) << x;
    // Pixel 50 is 18.5 from the centre. A flat white disc would pass the loop above but fails
    // here.
    EXPECT_LT(Level(screen, 50, 32), 0.8);
}

// A square of shape 2 (it fills its image) drawn small in the middle: the centre pixel's colour.
uint32_t CentreOf(const std::vector<uint32_t>& screen)
{
    // The mask drops the alpha byte, so results compare directly with 0xRRGGBB values.
    return screen[32 * GraphicsDeviceTest::kSize + 32] & 0xFFFFFF;
}

// Type colours hold red in the low byte while the screen holds it in the high one, so 0x0000FF set
// on a type reads back as 0xFF0000. With three colours the second half of life runs from the
// middle colour to the last: at 9 of 10 steps it is 0.8 of the way, giving green 0.2 * 255 = 0x33
// and blue 0.8 * 255 = 0xCC.
TEST_F(ParticleDrawTest, ColourModesOverLife)
{
    struct Case {
        const char* name;
        std::function<void(int32_t)> set;
        int32_t steps;  // of a life of 10
        uint32_t rgb;   // 0xRRGGBB on screen
    };
    const Case cases[] = {
        {"one colour", [](int32_t t) { ParticleType_SetColour1(t, 0x0000FF); }, 3, 0xFF0000},
        {"two at half life", [](int32_t t) { ParticleType_SetColour2(t, 0x0000FF, 0xFF0000); }, 5, 0x800080},
        {"three at half life", [](int32_t t) { ParticleType_SetColour3(t, 0x0000FF, 0x00FF00, 0xFF0000); }, 5,
         0x00FF00},
        {"three at the end", [](int32_t t) { ParticleType_SetColour3(t, 0x0000FF, 0x00FF00, 0xFF0000); }, 9, 0x0033CC},
    };
    for (const Case& c : cases) {
        RestartScene();
        const int32_t ps = ParticleSystem_Create();
        const int32_t t = ParticleType_Create();
        ParticleType_SetShape(t, 2);
        ParticleType_SetSize(t, 0.25f, 0.25f, 0, 0);
        // Equal minimum and maximum leave nothing to chance, so the step count fixes the fraction
        // of life passed.
        ParticleType_SetLife(t, 10, 10);
        // Must come before the creation below, because a particle takes its start colour from the
        // type when it is made.
        c.set(t);
        ParticleSystem_CreateParticles(ps, 32, 32, t, 1);
        for (int32_t i = 0; i < c.steps; ++i)
            ParticleSystem_Update(ps);
        EXPECT_EQ(CentreOf(DrawAndRead(ps)), c.rgb) << c.name;
        Particle_Shutdown();
        Particle_CreateTextures();
    }
}

TEST_F(ParticleDrawTest, AlphaOverLifeAtAQuarter)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    ParticleType_SetShape(t, 2);
    ParticleType_SetLife(t, 20, 20);
    ParticleType_SetAlpha3(t, 1, 0.5f, 0);
    ParticleSystem_CreateParticles(ps, 32, 32, t, 1);
    for (int32_t i = 0; i < 5; ++i)
        ParticleSystem_Update(ps);
    const uint32_t level = CentreOf(DrawAndRead(ps)) & 0xFF;
    // Five of 20 steps is a quarter of life, halfway from alpha 1 to 0.5, so 0.75. White over
    // black then shows 0.75 * 255 = 191.25; the tolerance allows for rounding.
    EXPECT_NEAR(level, 191, 1);
}

TEST_F(ParticleDrawTest, SizeScaleAndOrientation)
{
    // Size 0.5: a 32-pixel square about the centre.
    OneParticle one = MakeOneParticle(2);
    // The helper has already made a particle with the type's starting values. It is removed so
    // that only the one made after the setters is drawn.
    ParticleSystem_ClearParticles(one.system);
    ParticleType_SetSize(one.type, 0.5f, 0.5f, 0, 0);
    ParticleType_SetScale(one.type, 1, 0.5f);
    ParticleSystem_CreateParticles(one.system, 32, 32, one.type, 1);
    std::vector<uint32_t> screen = DrawAndRead(one.system);
    // The square spans x 16 to 48 and, halved in height by the scale, y 24 to 40. The samples lie
    // just inside and just outside, avoiding the edge pixels themselves.
    EXPECT_GE(Level(screen, 17, 32), 0.9);
    EXPECT_LE(Level(screen, 14, 32), 0.1);
    EXPECT_GE(Level(screen, 32, 25), 0.9);
    EXPECT_LE(Level(screen, 32, 22), 0.1);
    Particle_Shutdown();
    Particle_CreateTextures();
    // A line turned 90 degrees stands upright.
    RestartScene();
    // The shutdown took the earlier system and type, so both ids are fetched anew.
    one = MakeOneParticle(3);
    ParticleSystem_ClearParticles(one.system);
    ParticleType_SetOrientation(one.type, 90, 90, 0, 0, false);
    ParticleSystem_CreateParticles(one.system, 32, 32, one.type, 1);
    screen = DrawAndRead(one.system);
    // Unturned, the line runs along row 32, so the first two points would be clear and the last
    // two opaque. Both ends are sampled.
    EXPECT_GE(Level(screen, 32, 8), 0.9);
    EXPECT_GE(Level(screen, 32, 56), 0.9);
    EXPECT_LE(Level(screen, 8, 32), 0.1);
    EXPECT_LE(Level(screen, 56, 32), 0.1);
}

TEST_F(ParticleDrawTest, AdditiveBlueOverRedGivesMagentaAndTheBlendModeEndsNormal)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t red = ParticleType_Create();
    const int32_t blue = ParticleType_Create();
    for (int32_t t : {red, blue})
        ParticleType_SetShape(t, 2);
    ParticleType_SetColour1(red, 0x0000FF);
    ParticleType_SetColour1(blue, 0xFF0000);
    ParticleType_SetBlend(blue, true);
    ParticleSystem_CreateParticles(ps, 32, 32, red, 1);
    ParticleSystem_CreateParticles(ps, 32, 32, blue, 1);
    // Red and blue add up to magenta; with normal blending the later blue square would hide the
    // red one.
    EXPECT_EQ(CentreOf(DrawAndRead(ps)), 0xFF00FFu);
    // Drawing ends with normal blending: a red square drawn next covers the magenta.
    const int32_t next = ParticleSystem_Create();
    // The scene is not restarted, so this lands on the magenta. Were additive blending still on,
    // red added to magenta would stay magenta.
    ParticleSystem_CreateParticles(next, 32, 32, red, 1);
    EXPECT_EQ(CentreOf(DrawAndRead(next)), 0xFF0000u);
}

TEST_F(ParticleDrawTest, OldToNewOrderAndTheSystemOffset)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t red = ParticleType_Create();
    const int32_t blue = ParticleType_Create();
    for (int32_t t : {red, blue}) {
        ParticleType_SetShape(t, 2);
        ParticleType_SetSize(t, 0.25f, 0.25f, 0, 0);
    }
    ParticleType_SetColour1(red, 0x0000FF);
    ParticleType_SetColour1(blue, 0xFF0000);
    // At x = 22 the 16-pixel squares cover 14 to 30 and miss the sampled column 32. Only the
    // system's offset of 10 brings them over it.
    ParticleSystem_CreateParticles(ps, 22, 32, red, 1);
    ParticleSystem_CreateParticles(ps, 22, 32, blue, 1);
    ParticleSystem_SetPosition(ps, 10, 0);
    // The newest (blue) ends on top; with old-to-new off the oldest does.
    EXPECT_EQ(CentreOf(DrawAndRead(ps)), 0x0000FFu);
    RestartScene();
    ParticleSystem_SetDrawOrder(ps, false);
    EXPECT_EQ(CentreOf(DrawAndRead(ps)), 0xFF0000u);
}

TEST_F(ParticleDrawTest, AParticleThatCannotBeDrawnIsSkipped)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t bad = ParticleType_Create();
    // The setter stores any number as given, so the unknown shape is met only when the system is
    // drawn.
    ParticleType_SetShape(bad, 99);
    const int32_t good = ParticleType_Create();
    ParticleType_SetShape(good, 2);
    ParticleType_SetSize(good, 0.25f, 0.25f, 0, 0);
    const int32_t dead = ParticleType_Create();
    ParticleType_SetLife(dead, 0, 0);
    ParticleSystem_CreateParticles(ps, 32, 32, bad, 1);
    ParticleSystem_CreateParticles(ps, 32, 32, dead, 1);
    // Made last, after both undrawable particles, so a white centre shows that drawing carried on
    // past them.
    ParticleSystem_CreateParticles(ps, 32, 32, good, 1);
    EXPECT_EQ(CentreOf(DrawAndRead(ps)), 0xFFFFFFu);
}

TEST_F(ParticleDrawTest, ShapeParticlesOfOneTextureShareOneDrawCall)
{
    const int32_t ps = ParticleSystem_Create();
    const int32_t t = ParticleType_Create();
    ParticleType_SetShape(t, 1);
    ParticleSystem_CreateParticles(ps, 32, 32, t, 50);
    // One call per particle would count 50 here.
    EXPECT_EQ(DrawCallsOf([&] { ParticleSystem_Draw(ps); }), 1u);
}

class ParticleSpriteTest : public ParticleDrawTest {
protected:
    void TearDown() override
    {
        // Sprites are freed first, while the device and the textures are still there; the base
        // class then takes those down.
        Sprite_FreeTable();
        ParticleDrawTest::TearDown();
    }
    // A sprite of three 8 x 8 frames: red, green, blue.
    static int32_t ThreeFrames()
    {
        // The frames lie side by side in one 24 x 8 strip, so the column alone decides the colour.
        std::vector<uint32_t> pixels(24 * 8);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 24; ++x)
                pixels[y * 24 + x] = x < 8 ? 0xFFFF0000 : x < 16 ? 0xFF00FF00 : 0xFF0000FF;
        }
        return Sprite_AddFromPixels(pixels.data(), 24, 8, 3, false, false, 4, 4);
    }
};

// Plain animation moves one frame per step and wraps, so 4 steps give 4 % 3 = frame 1. Stretched,
// the three frames share the life of 30: 10 steps give 10 * 3 / 30 = 1, and 20 give 2. With
// neither, frame 0 stays.
TEST_F(ParticleSpriteTest, FramesByAnimateStretchAndRandom)
{
    const int32_t sprite = ThreeFrames();
    ASSERT_GE(sprite, 0);
    const uint32_t frames[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    struct Case {
        bool animate, stretch, random;
        int32_t steps;
        int32_t frame;  // -1: by the particle's random offset
    };
    const Case cases[] = {
        {false, false, false, 4, 0}, {true, false, false, 1, 1}, {true, false, false, 4, 1},
        {true, true, false, 10, 1},  {true, true, false, 20, 2}, {false, false, true, 0, -1},
    };
    for (const Case& c : cases) {
        RestartScene();
        const int32_t ps = ParticleSystem_Create();
        const int32_t t = ParticleType_Create();
        ParticleType_SetSprite(t, sprite, c.animate, c.stretch, c.random);
        ParticleType_SetLife(t, 30, 30);
        ParticleSystem_CreateParticles(ps, 32, 32, t, 1);
        for (int32_t i = 0; i < c.steps; ++i)
            ParticleSystem_Update(ps);
        // The random start is read back from the particle itself and reduced to the three frames,
        // so the check holds for any seed.
        const int32_t frame = c.frame >= 0 ? c.frame : ParticleSystem_Get(ps)->particles[0].frameOffset % 3;
        EXPECT_EQ(CentreOf(DrawAndRead(ps)), frames[frame]) << c.animate << c.stretch << c.random << c.steps;
        // Only the system and type are removed, not the whole module, so the sprite serves every
        // case.
        ParticleSystem_Destroy(ps);
        ParticleType_Destroy(t);
    }
}

}  // namespace
