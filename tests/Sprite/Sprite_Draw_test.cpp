// Drawing sprite frames on the back buffer: origin, scale, rotation, blend, frame selection, view
// culling and the refusal of frames that cannot be drawn.
#include "Sprite/Sprite_Draw.h"

#include "Graphics/Graphics_Surface.h"
#include "Graphics/TextureTestSupport.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/Sprite_Vector.h"
#include "Sprite/VectorSquareSupport.h"
#include "Graphics/PixelColours.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A strip of 8 x 8 frames, red, green, blue.
std::vector<uint32_t> RgbStrip()
{
    std::vector<uint32_t> pixels(24 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 24; ++x)
            pixels[static_cast<size_t>(y) * 24 + x] = x < 8 ? kRed : (x < 16 ? kGreen : kBlue);
    }
    return pixels;
}

class SpriteDraw : public TextureDrawTest {
protected:
    void SetUp() override
    {
        TextureDrawTest::SetUp();
        // Culling is on while drawing to the screen in 2-D without a free projection.
        GR_ViewCullingOff = 0;
        GR_3D_SetMode(false);
        Sprite_ResetCullRect();
        const std::vector<uint32_t> strip = RgbStrip();
        ASSERT_TRUE(m_sprite.LoadFromPixels(strip.data(), 24, 8, 3, false, false, false, 4, 4, true));
    }
    void TearDown() override
    {
        m_sprite.Clear();
        Sprite_ResetCullRect();
        TextureDrawTest::TearDown();
    }

    CSprite m_sprite;
};

}  // namespace

TEST_F(SpriteDraw, FrameSitsOnItsOriginWithScaleRotationAndBlend)
{
    m_sprite.DrawExt(1, 32, 32, 2, 2, 0, 0xFFFFFF, 1);
    FlushAll();
    Lit lit = LitArea();
    EXPECT_EQ(lit.left, 24);
    EXPECT_EQ(lit.top, 24);
    EXPECT_EQ(lit.right, 39);
    EXPECT_EQ(lit.bottom, 39);
    EXPECT_EQ(Pixel(30, 30), kGreen);

    // A quarter turn about the origin keeps the 16 x 16 square where it was; a half-transparent
    // red blend on the white-free blue frame leaves only half of its blue.
    Graphics::Clear(kBlack, 1);
    m_sprite.DrawExt(2, 32, 32, 2, 1, 90, 0xFFFFFF, 0.5f);
    FlushAll();
    lit = LitArea();
    EXPECT_EQ(lit.left, 28);
    EXPECT_EQ(lit.right, 35);
    EXPECT_EQ(lit.top, 24);
    EXPECT_EQ(lit.bottom, 39);
    EXPECT_NEAR(static_cast<int>(Pixel(32, 32) & 0xFF), 127, 2);

    Graphics::Clear(kBlack, 1);
    m_sprite.DrawExt(0, 32, 32, 1, 1, 0, 0x00FF00, 1);  // red frame times a green blend: black
    m_sprite.DrawExt(1, 10, 10, 1, 1, 0, 0x00FF00, 1);  // green frame keeps its green
    FlushAll();
    EXPECT_EQ(Pixel(32, 32), kBlack);
    EXPECT_EQ(Pixel(10, 10), kGreen);
}

TEST_F(SpriteDraw, FrameNumbersWrapAroundTheFrameCount)
{
    const std::pair<int32_t, uint32_t> cases[] = {{-1, kBlue}, {4, kGreen}, {3, kRed}, {-5, kGreen}};
    for (const auto& [frame, colour] : cases) {
        Graphics::Clear(kBlack, 1);
        m_sprite.Draw(frame, 20, 20);
        FlushAll();
        EXPECT_EQ(Pixel(16, 16), colour) << frame;
        EXPECT_EQ(Pixel(15, 15), kBlack) << frame;
    }
}

TEST_F(SpriteDraw, FramesOutsideTheViewAreCulledUnlessTheyReachIt)
{
    Sprite_SetCullRect(0, 0, 63, 63);
    ASSERT_EQ(m_sprite.boundingRadius, 6);
    EXPECT_EQ(DrawCallsOf([&] { m_sprite.DrawExt(0, 63 + 50, 32, 1, 1, 0, 0xFFFFFF, 1); }), 0u);
    EXPECT_EQ(DrawCallsOf([&] { m_sprite.Draw(0, 63 + 50, 32); }), 0u);
    EXPECT_EQ(DrawCallsOf([&] { m_sprite.DrawExt(0, 63 + 50, 32, 10, 1, 0, 0xFFFFFF, 1); }), 1u);
    EXPECT_EQ(DrawCallsOf([&] { m_sprite.DrawExt(0, 63 + 6, 32, 1, 1, 0, 0xFFFFFF, 1); }), 1u);
    // With culling off (a surface target or a free projection) everything is drawn.
    GR_ViewCullingOff = 1;
    EXPECT_EQ(DrawCallsOf([&] { m_sprite.DrawExt(0, 1000, 1000, 1, 1, 0, 0xFFFFFF, 1); }), 1u);
    GR_ViewCullingOff = 0;
}

TEST_F(SpriteDraw, StretchedPartAndPosDrawTheirShapes)
{
    m_sprite.DrawStretched(0, 4, 4, 0, 8, 0xFFFFFF, 1);
    FlushAll();
    EXPECT_EQ(LitArea().count, 0);
    m_sprite.DrawStretched(0, 4, 4, 16, 8, 0xFFFFFF, 1);
    m_sprite.DrawPart(1, 2, 2, 4, 4, 40, 40, 1, 1, 0xFFFFFF, 1);
    FlushAll();
    EXPECT_EQ(LitArea().count, 16 * 8 + 4 * 4);
    EXPECT_EQ(Pixel(19, 11), kRed);
    EXPECT_EQ(Pixel(43, 43), kGreen);
    EXPECT_EQ(Pixel(44, 44), kBlack);
    EXPECT_TRUE(m_sprite.DrawPos(2, 50, 0, 60, 0, 60, 10, 50, 10, 0xFFFFFF, 1));
}

TEST_F(SpriteDraw, FramesThatCannotBeDrawnAreReportedOnce)
{
    CSprite broken;
    broken.frameCount = 1;
    broken.pageEntries = {nullptr};
    broken.name = "spr_broken";
    testing::internal::CaptureStdout();
    broken.Draw(0, 10, 10);
    broken.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "Error attempting to draw sprite spr_broken\n";
    size_t count = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << out;
    broken.pageEntries.clear();

    // Vector and skeleton sprites draw nothing through the bitmap calls and have no texture.
    CSprite vector;
    vector.kind = CSprite::kKindVector;
    vector.frameCount = 1;
    EXPECT_EQ(DrawCallsOf([&] {
                  vector.DrawPart(0, 0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFF, 1);
                  vector.DrawGeneral(0, 0, 0, 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1);
              }),
              0u);
    EXPECT_EQ(vector.GetTexture(0), -1);
    CSprite skeleton;
    skeleton.kind = CSprite::kKindSkeleton;
    skeleton.frameCount = CSprite::kSkeletonFrames;
    EXPECT_EQ(skeleton.GetTexture(5), -1);
}

TEST_F(SpriteDraw, VectorFramesFillTheirMeshesThroughTheFrameTransform)
{
    CSprite vector;
    vector.kind = CSprite::kKindVector;
    vector.frameCount = 1;
    vector.width = vector.height = 8;
    vector.xOrigin = vector.yOrigin = 4;
    vector.vectorData = SquareVector(0xFFFF0000, 256, 0);
    vector.DrawExt(0, 32, 32, 2, 1, 0, 0xFFFFFF, 1);
    FlushAll();
    Lit lit = LitArea();
    EXPECT_EQ(lit.left, 24);
    EXPECT_EQ(lit.right, 39);
    EXPECT_EQ(lit.top, 28);
    EXPECT_EQ(lit.bottom, 35);
    EXPECT_EQ(Pixel(30, 30), 0xFFFE0000u);  // fill times draw colour, out of 256

    // The instance's colour transform: half the red plus 0x40 of every channel.
    Graphics::Clear(kBlack, 1);
    vector.vectorData = SquareVector(0xFFFF0000, 128, 64);
    vector.Draw(0, 10, 10);
    FlushAll();
    EXPECT_EQ(Pixel(8, 8), 0xFFBF4040u);

    // Tiled over the whole view.
    Graphics::Clear(kBlack, 1);
    vector.vectorData = SquareVector(0xFF00FF00, 256, 0);
    vector.DrawTiled(0, 3, 3, 1, 1, true, true, 0, 0, 64, 64, 0xFFFFFF, 1);
    FlushAll();
    EXPECT_EQ(LitArea().count, 64 * 64);
}
