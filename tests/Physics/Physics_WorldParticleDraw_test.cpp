// Drawing the world's particles on an offscreen device: a quad of the sprite's frame where each
// selected particle is, in its colour or the one given, scaled and turned, with subimages wrapped
// into the frames, a crop size of 0 drawn as 1 pixel without touching the entry, and nothing for
// a sprite that cannot be drawn. The debug view's shapes flag adds the particles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Graphics/Graphics_Texture.h"
#include "Graphics/PixelColours.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Physics/Particle/Physics_ParticleData.h"
#include "Physics/PhysicsTestSupport.h"
#include "Physics/Physics_DebugDraw.h"
#include "Sprite/Sprite_Table.h"

namespace {

using LitPixels = GraphicsDeviceTest::LitPixels;

// As a tint this changes nothing, because the particle's colour multiplies the frame's, so
// expected pixels can be read straight off the frame colours.
constexpr CParticleColour kOpaqueWhite{255, 255, 255, 255};
constexpr int32_t kFrames = 4;  // red, green, blue, white

// 8 x 8 frames side by side: red, green, blue, white.
std::vector<uint32_t> FourFrames()
{
    // The order fixes which subimage expects which colour. A row is 32 pixels, so pixel 42 is
    // column 10 of the second row, and 10 / 8 picks frame 1, green.
    const uint32_t colours[kFrames] = {kRed, kGreen, kBlue, kWhite};
    std::vector<uint32_t> pixels(8 * kFrames * 8);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = colours[(i % (8 * kFrames)) / 8];
    return pixels;
}

// Derives from the physics fixture for the world and reaches the graphics fixture through its
// static members alone, so every device step has to be called here by hand.
class PhysicsWorldParticleDrawTest : public PhysicsWorldTest {
public:
    // googletest looks these two up on the fixture class itself, so the graphics fixture's suite
    // set-up and tear-down run only because they are forwarded here.
    static void SetUpTestSuite() { GraphicsDeviceTest::SetUpTestSuite(); }
    static void TearDownTestSuite() { GraphicsDeviceTest::TearDownTestSuite(); }

protected:
    static constexpr int32_t kSprite = 0;

    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        // Skipping here still leads to TearDown, which is why the base SetUp has already run and
        // why TearDown tests the window again before touching the scene.
        if (GraphicsDeviceTest::s_window == nullptr)
            GTEST_SKIP() << "no OpenGL device";
        ASSERT_EQ(Sprite_Count(), 0);
        GraphicsDeviceTest::BeginScene();
        auto sprite = std::make_unique<CSprite>();
        const std::vector<uint32_t> pixels = FourFrames();
        // The strip is 32 x 8 pixels cut into 4 frames, with the origin at (4, 4). That centres a
        // quad on its particle: one at 32 covers pixels 28 to 35.
        ASSERT_TRUE(sprite->LoadFromPixels(pixels.data(), 8 * kFrames, 8, kFrames, false, false, false, 4, 4, true));
        // The table takes ownership, so m_sprite is a borrowed pointer that is good until TearDown
        // frees the table.
        m_sprite = Sprite_Install(kSprite, std::move(sprite));
        ASSERT_EQ(m_sprite->frameCount, kFrames);
    }
    void TearDown() override
    {
        if (GraphicsDeviceTest::s_window != nullptr) {
            GraphicsDeviceTest::EndScene();
            // The default settings are put back before the render states are set up again, so
            // changes made by one test do not carry over to the next.
            GR_Settings = GR_RenderSettings{};
            GR_InitRenderStates();
        }
        // Runs after a skipped SetUp as well, so the tables are emptied whether or not there was a
        // device.
        Sprite_FreeTable();
        GR_Texture_FreeAll();
        PhysicsWorldTest::TearDown();
    }

    // A particle at (x, y) pixels.
    void Particle(float x, float y, CParticleColour colour = kOpaqueWhite, uint32_t flags = 0, int64_t category = 0)
    {
        // With the default arguments the particle has flags 0 and category 0. A failed assertion
        // leaves this helper only; the calling test carries on.
        CParticleDef def;
        def.position = {x * kScale, y * kScale};
        def.colour = colour;
        def.flags = flags;
        def.userData = category;
        ASSERT_GE(m_world->Particles().CreateParticle(def), 0);
    }

    // Clears to opaque black, the one colour that Lit does not count.
    static void ClearScreen() { Graphics::Clear(0xFF000000u, 7); }
    static LitPixels Lit()
    {
        // Quads still queued must reach the target before its pixels are read. Tests that call
        // Pixel without going through Lit first flush for themselves.
        GraphicsDeviceTest::FlushAll();
        return GraphicsDeviceTest::LitWhere([](uint32_t pixel) { return pixel != kBlack; });
    }
    // Edges are inclusive. The count must equal the whole area, so a gap inside the box fails too:
    // 28 to 35 both ways needs 8 * 8 = 64 lit pixels.
    static void ExpectBox(const LitPixels& lit, int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        EXPECT_EQ(lit.left, left);
        EXPECT_EQ(lit.top, top);
        EXPECT_EQ(lit.right, right);
        EXPECT_EQ(lit.bottom, bottom);
        EXPECT_EQ(lit.count, (right - left + 1) * (bottom - top + 1));
    }

    CSprite* m_sprite = nullptr;
};

TEST_F(PhysicsWorldParticleDrawTest, AQuadOfTheWrappedFrameSitsOnTheParticleInItsColour)
{
    const struct {
        // Wraps modulo the 4 frames, upwards for negatives: -6 becomes 2 (blue), 1000001 becomes 1
        // (green), and the lowest 32-bit value, a multiple of 4, becomes 0 (red).
        int32_t subimage;
        CParticleColour colour;
        uint32_t pixel;
    } cases[] = {
        {0, kOpaqueWhite, kRed},
        {1, kOpaqueWhite, kGreen},
        {3, {0, 0, 255, 255}, kBlue},  // the white frame in the particle's blue
        {0, {0, 255, 0, 255}, kBlack},  // red times green
        {kFrames, kOpaqueWhite, kRed},
        {-1, kOpaqueWhite, kWhite},
        {-6, kOpaqueWhite, kBlue},
        {1000001, kOpaqueWhite, kGreen},
        {-2147483647 - 1, kOpaqueWhite, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "subimage " << c.subimage);
        // Without this the particles of earlier cases would be drawn at the same spot in their own
        // colours.
        m_world->Particles().Clear();
        Particle(32, 32, c.colour);
        ClearScreen();
        m_world->DrawParticles(~0u, 0, kSprite, c.subimage);
        GraphicsDeviceTest::FlushAll();
        // The quad's top left corner, so the colour and the placement are checked together.
        EXPECT_EQ(GraphicsDeviceTest::Pixel(28, 28), c.pixel);
        // A black quad cannot be told from the cleared screen, so its box is not measured.
        if (c.pixel != kBlack)
            ExpectBox(Lit(), 28, 28, 35, 35);
    }
}

TEST_F(PhysicsWorldParticleDrawTest, OnlyTheParticlesOfTheTypeMaskAndCategoryAreDrawn)
{
    const struct {
        // Centres are at least 16 pixels apart and quads are 8 wide, so none overlap and lit
        // pixels can be counted as 64 a particle.
        float x, y;
        uint32_t flags;
        int64_t category;
        bool drawn;  // for the mask kParticleWall and category 7
    } particles[] = {
        {8, 8, kParticleWater, 7, true},  // flags 0: whatever the mask
        {24, 8, kParticleWall, 7, true},
        {40, 8, kParticleSpring, 7, false},
        {8, 40, kParticleWall | kParticleSpring, 7, true},
        {24, 40, kParticleWall, 3, false},
    };
    for (const auto& p : particles)
        Particle(p.x, p.y, kOpaqueWhite, p.flags, p.category);
    ClearScreen();
    // Subimage 3 is the white frame, so a drawn particle shows plain white at its centre.
    m_world->DrawParticles(kParticleWall, 7, kSprite, 3);
    GraphicsDeviceTest::FlushAll();
    int32_t drawn = 0;
    for (const auto& p : particles) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(GraphicsDeviceTest::Pixel(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)),
                  p.drawn ? kWhite : kBlack);
        drawn += p.drawn ? 1 : 0;
    }
    EXPECT_EQ(Lit().count, drawn * 64);
    // Category 0 takes every category.
    ClearScreen();
    // The type mask still applies: the wall particle of category 3 joins in, the spring one stays
    // out, giving 4 * 64 = 256 pixels.
    m_world->DrawParticles(kParticleWall, 0, kSprite, 3);
    EXPECT_EQ(Lit().count, (drawn + 1) * 64);
}

TEST_F(PhysicsWorldParticleDrawTest, TheExtendedDrawScalesTurnsAndColoursEveryQuad)
{
    constexpr float kQuarter = static_cast<float>(PHYSICS_PI / 2);
    const struct {
        // The scales work about the origin and the angle is in radians. An xscale of 2 makes the
        // quad 16 wide, 24 to 39 about 32; a turn as small as 0.0005 must leave the box exactly as
        // unturned.
        float xscale, yscale, angle;
        // Red is in the low byte, so 0x0000FF draws red and 0xFF0000 blue.
        uint32_t colour;
        double alpha;
        int32_t left, top, right, bottom;
        uint32_t pixel;
    } cases[] = {
        {2, 2, 0, 0xFFFFFF, 1, 24, 24, 39, 39, kWhite},
        {2, 1, 0, 0x0000FF, 1, 24, 28, 39, 35, kRed},
        // A quarter turn counter-clockwise: the wide quad stands up about the particle.
        {2, 1, kQuarter, 0xFF0000, 1, 28, 24, 35, 39, kBlue},
        {1, 1, 0.0005f, 0xFFFFFF, 1, 28, 28, 35, 35, kWhite},
        {1, 1, 0, 0xFFFFFF, 7, 28, 28, 35, 35, kWhite},  // alpha above 1 is opaque
    };
    // One particle serves every case. Its alpha of 0 would make the quads vanish if its own colour
    // were applied.
    Particle(32, 32, {0, 0, 0, 0});  // its own colour is not used
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xscale << " x " << c.yscale << " at " << c.angle);
        ClearScreen();
        m_world->DrawParticlesExt(~0u, 0, kSprite, 3, c.xscale, c.yscale, c.angle, c.colour, c.alpha);
        // Lit flushes the queue, so the Pixel call after it can read the finished image.
        ExpectBox(Lit(), c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(GraphicsDeviceTest::Pixel(32, 32), c.pixel);
    }
    // Half alpha blends half of the white frame over black.
    ClearScreen();
    m_world->DrawParticlesExt(~0u, 0, kSprite, 3, 1, 1, 0, 0xFFFFFF, 0.5);
    GraphicsDeviceTest::FlushAll();
    // Half of 255 over black is 127.5, and the tolerance allows for rounding in the blend. White
    // blends to grey, so reading the low byte alone is enough.
    EXPECT_NEAR(static_cast<int32_t>(GraphicsDeviceTest::Pixel(32, 32) & 0xFF), 127, 2);
}

TEST_F(PhysicsWorldParticleDrawTest, ACropSizeOfZeroDrawsOnePixelAndLeavesTheEntryAsItWas)
{
    const struct {
        // Also the index into the entry's placement values, which is how the field is read back
        // and restored below.
        TexturePageField field;
        int32_t left, top, right, bottom;
    } cases[] = {
        {TEXTURE_PAGE_TARGET_WIDTH, 28, 28, 28, 35},
        {TEXTURE_PAGE_TARGET_HEIGHT, 28, 28, 35, 28},
    };
    Particle(32, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TexturePageEntry* entry = m_sprite->GetPageEntry(0);
        ASSERT_NE(entry, nullptr);
        // A copy taken before the field is zeroed; it supplies the value to restore.
        const TexturePageEntry before = GR_Texture_ReadEntry(entry);
        GR_Texture_WriteEntryField(entry, c.field, 0);
        // Both draw calls have to handle the zero, and the field is read back after each one.
        for (const bool ext : {false, true}) {
            ClearScreen();
            if (ext)
                m_world->DrawParticlesExt(~0u, 0, kSprite, 0, 1, 1, 0, 0xFFFFFF, 1);
            else
                m_world->DrawParticles(~0u, 0, kSprite, 0);
            // The origin offset still holds, so the quad starts at 28 and shrinks to a single
            // column or row there.
            ExpectBox(Lit(), c.left, c.top, c.right, c.bottom);
            EXPECT_EQ(GR_Texture_ReadEntry(entry).placement[c.field], 0);
        }
        // The next case expects the other dimension at its full 8 pixels, so the field must be put
        // back first.
        GR_Texture_WriteEntryField(entry, c.field, before.placement[c.field]);
    }
}

TEST_F(PhysicsWorldParticleDrawTest, NothingIsDrawnWithoutADrawableSpriteOrParticle)
{
    Sprite_Install(1, std::make_unique<CSprite>());  // no frames
    const int32_t noTexture = 2;
    CSprite* untextured = Sprite_Install(noTexture, std::make_unique<CSprite>());
    const std::vector<uint32_t> pixels = FourFrames();
    ASSERT_TRUE(untextured->LoadFromPixels(pixels.data(), 8, 8, 1, false, false, false, 0, 0, true));
    // The sprite keeps its frame but loses its texture, unlike sprite 1, which has no frame at
    // all.
    untextured->FreeTextures();
    // Slot 9 was not filled and -1 is no valid index, so lookups that find no sprite are covered
    // as well.
    const int32_t sprites[] = {1, noTexture, 9, -1};
    // No particle at all first, then one the mask leaves out, then one for the sprites that cannot draw.
    EXPECT_EQ(GraphicsDeviceTest::DrawCallsOf([&] { m_world->DrawParticles(~0u, 0, kSprite, 0); }), 0u);
    Particle(32, 32, kOpaqueWhite, kParticleWall);
    EXPECT_EQ(GraphicsDeviceTest::DrawCallsOf([&] { m_world->DrawParticles(kParticleSpring, 0, kSprite, 0); }), 0u);
    for (const int32_t sprite : sprites) {
        SCOPED_TRACE(sprite);
        // The full mask and category 0 do select the particle, so a count of 0 can only come from
        // the sprite.
        EXPECT_EQ(GraphicsDeviceTest::DrawCallsOf([&] {
                      m_world->DrawParticles(~0u, 0, sprite, 0);
                      m_world->DrawParticlesExt(~0u, 0, sprite, 0, 1, 1, 0, 0xFFFFFF, 1);
                  }),
                  0u);
    }
    EXPECT_EQ(Lit().count, 0);
}

TEST_F(PhysicsWorldParticleDrawTest, TheDebugViewsShapesFlagAddsTheParticles)
{
    // At 0.1 metres a pixel a radius of 0.5 is 5 pixels, which puts the outline at about 27 and 37
    // around 32.
    ASSERT_EQ(m_world->Particles().SetRadius(0.5f), EParticleResult::Ok);
    Particle(32, 32, {255, 0, 0, 255});
    // An arbitrary draw colour, set so that the check at the end of each pass can tell whether the
    // debug view left it as it was.
    GR_SetColour(0x123456);
    // The joints flag alone must draw nothing here, which shows that the particles depend on the
    // shapes flag.
    for (const int32_t flags : {PHYSICS_DEBUG_JOINTS, PHYSICS_DEBUG_SHAPES}) {
        SCOPED_TRACE(flags);
        ClearScreen();
        Physics_WorldDrawDebug(m_world.get(), flags);
        const LitPixels lit = Lit();
        if (flags == PHYSICS_DEBUG_SHAPES) {
            // A red outline five pixels around the particle.
            EXPECT_NEAR(lit.left, 27, 1);
            EXPECT_NEAR(lit.right, 37, 1);
            // An unlit centre shows that the circle is outlined and not filled.
            EXPECT_EQ(GraphicsDeviceTest::Pixel(32, 32), kBlack);
            // Uses the measured edge, since the outline may fall a pixel to either side of 27.
            EXPECT_EQ(GraphicsDeviceTest::Pixel(lit.left, 32), kRed);
        } else {
            EXPECT_EQ(lit.count, 0);
        }
        // The mask drops the top byte, so only the three colour channels are compared.
        EXPECT_EQ(GR_GetColour() & 0x00FFFFFF, 0x123456u);
    }
}

}  // namespace
