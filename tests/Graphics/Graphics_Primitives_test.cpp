// Colour state and the 2-D primitives, checked on the pixels they leave in the back buffer.
#include "Graphics/Graphics_Primitives.h"

#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Graphics/PixelColours.h"

#include <cmath>
#include <utility>

namespace {

// The whole word is compared, so a pixel that differs from kBlack only in its alpha byte also
// counts as lit.
int32_t CountLit(const std::vector<uint32_t>& screen)
{
    int32_t lit = 0;
    for (uint32_t pixel : screen)
        lit += pixel != kBlack ? 1 : 0;
    return lit;
}

}  // namespace

using GraphicsPrimitives = GraphicsDeviceTest;

TEST(GraphicsColour, AlphaAndColourWords)
{
    GR_SetColour(0x123456);
    GR_SetAlpha(1.5);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 255u);
    // 0.999 * 255 is 254.745 and the expected byte is 254: the fraction is dropped, not rounded.
    GR_SetAlpha(0.999);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 254u);
    // Colour words hold red in the low byte and the ARGB word holds it above green, so 0x123456
    // comes out as 563412 behind the alpha byte FE.
    EXPECT_EQ(GR_GetDrawColourARGB(), 0xFE563412u);
    EXPECT_EQ(GR_GetColour() & 0x00FFFFFF, 0x123456u);
    GR_SetAlpha(-2.0);
    EXPECT_EQ(GR_GetDrawAlphaByte(), 0u);
    GR_SetAlpha(1.0);
    EXPECT_EQ(ColourMerge(0x000000, 0x0000FF, 0.5), 0x000080u);  // 127.5 to even
}

TEST(GraphicsColour, CirclePrecisionIsAMultipleOfFourFrom4To64)
{
    // Requests are rounded down to a multiple of four and kept within 4 to 64: 30 gives 28, 3 and
    // -5 are raised to 4, 100 is cut to 64.
    const std::pair<int32_t, int32_t> cases[] = {{30, 28}, {3, 4}, {100, 64}, {24, 24}, {-5, 4}};
    for (const auto& [asked, kept] : cases) {
        GR_SetCirclePrecision(asked);
        EXPECT_EQ(GR_GetCirclePrecision(), kept) << asked;
    }
    // The precision outlives this test, which has no fixture, so a usual value is left behind for
    // later circles.
    GR_SetCirclePrecision(24);
}

TEST_F(GraphicsPrimitives, FilledRectangleCoversItsCornersInclusive)
{
    GR_DrawRectangle(20, 12, 10, 10, false);  // corners in any order
    FlushAll();
    const std::vector<uint32_t> screen = ReadScreen();
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 12;
            ASSERT_EQ(screen[y * kSize + x], inside ? kWhite : kBlack) << x << "," << y;
        }
    }
    // Pixel (10, 10) was lit by the first rectangle, so without this clear the single-pixel check
    // would count the old 33 pixels.
    Graphics::Clear(0xFF000000u, 1);
    GR_DrawRectangle(10, 10, 10, 10, false);
    FlushAll();
    EXPECT_EQ(CountLit(ReadScreen()), 1);
    EXPECT_EQ(Pixel(10, 10), kWhite);
}

TEST_F(GraphicsPrimitives, OutlinedRectangleIsItsBorderWithCorners)
{
    GR_DrawRectangle(10, 10, 30, 20, true);
    FlushAll();
    const std::vector<uint32_t> screen = ReadScreen();
    auto at = [&](int32_t x, int32_t y) { return screen[y * kSize + x]; };
    // The border is one pixel wide and may sit on either side of the edge line; find it.
    int32_t border = 0;
    // Row 15 lies between the top and bottom edges, so it crosses just the two vertical sides.
    for (int32_t x = 0; x < kSize; ++x)
        border += at(x, 15) != kBlack ? 1 : 0;
    EXPECT_EQ(border, 2);
    EXPECT_EQ(at(20, 15), kBlack);  // hollow
    for (int32_t y = 0; y < kSize; ++y) {
        int32_t row = 0;
        for (int32_t x = 0; x < kSize; ++x)
            row += at(x, y) != kBlack ? 1 : 0;
        // A row is outside the shape (0), crosses its two sides (2), or runs along the top or
        // bottom edge from x 10 to 30 inclusive (21).
        EXPECT_TRUE(row == 0 || row == 2 || row == 21) << y << ": " << row;
    }
    // Two full rows of 21, plus two pixels in each of the 9 rows between them, make 60; a missing
    // or doubled corner changes the sum.
    EXPECT_EQ(CountLit(screen), 2 * 21 + 2 * 9);
}

TEST_F(GraphicsPrimitives, CircleOutlineIsAClosedRing)
{
    GR_DrawCircle(32, 32, 20, true);
    FlushAll();
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(screen[32 * kSize + 32], kBlack);
    int32_t lit = 0;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            if (screen[y * kSize + x] == kBlack)
                continue;
            ++lit;
            // Distances are measured from the pixel's centre, hence the half added to its index.
            const float dx = static_cast<float>(x) + 0.5f - 32.0f;
            const float dy = static_cast<float>(y) + 0.5f - 32.0f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            EXPECT_NEAR(distance, 20.0f, 1.6f) << x << "," << y;
        }
    }
    EXPECT_GT(lit, 100);  // about the circumference, 2 pi 20
    // Every row the circle spans has a pixel on each side.
    for (int32_t y = 14; y <= 50; ++y) {
        // The circle spans y 12 to 52; the loop stays two rows inside each end and looks for a gap
        // in either half.
        bool left = false, right = false;
        for (int32_t x = 0; x < 32; ++x)
            left = left || screen[y * kSize + x] != kBlack;
        for (int32_t x = 32; x < kSize; ++x)
            right = right || screen[y * kSize + x] != kBlack;
        EXPECT_TRUE(left && right) << y;
    }
}

TEST_F(GraphicsPrimitives, FilledCircleIsRound)
{
    GR_DrawCircle(32, 32, 10, false);
    FlushAll();
    EXPECT_EQ(Pixel(32, 32), kWhite);
    EXPECT_EQ(Pixel(32, 24), kWhite);
    // The centre of this pixel is 7.5 away on both axes, about 10.6 in all, just over the radius
    // of 10.
    EXPECT_EQ(Pixel(24, 24), kBlack);  // outside the circle, inside its box
    EXPECT_EQ(Pixel(32, 44), kBlack);
}

TEST_F(GraphicsPrimitives, AdditiveBlendingAddsWhereNormalBlendingMixes)
{
    struct Case {
        int32_t mode;
        uint32_t expected;  // over a dark red background, a half-transparent green rectangle
    };
    // Normal blending halves the red, 0x80 to 0x40, and adds half of the green, about 0x80.
    // Additive blending adds the same green but keeps the red at 0x80.
    const Case cases[] = {{0, 0xFF408000}, {1, 0xFF808000}};
    for (const Case& c : cases) {
        // Each mode needs a fresh background, or the second would blend over the result of the
        // first.
        GR_DrawClearAlpha(0x000080, 1.0);
        GR_SetBlendMode(c.mode);
        GR_SetColour(0x00FF00);
        GR_SetAlpha(0.5);
        GR_DrawRectangle(0, 0, 9, 9, false);
        FlushAll();
        const uint32_t pixel = Pixel(4, 4);
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((pixel >> shift) & 0xFF);
            const int want = static_cast<int>((c.expected >> shift) & 0xFF);
            // Half of 255 is 127.5, so the tolerance lets the device round either way.
            EXPECT_NEAR(got, want, 2) << "mode " << c.mode << " shift " << shift;
        }
        GR_SetAlpha(1.0);
        GR_SetBlendMode(0);
    }
}

TEST_F(GraphicsPrimitives, CullingRemovesTrianglesWoundAnticlockwiseOnScreen)
{
    GR_SetCulling(true);
    GR_DrawTriangle(0, 0, 16, 0, 0, 16, false);    // clockwise as seen: kept
    GR_DrawTriangle(32, 0, 32, 16, 48, 0, false);  // anticlockwise as seen: culled
    // The flush comes before culling is switched off, so both triangles are drawn with it on.
    FlushAll();
    GR_SetCulling(false);
    EXPECT_EQ(Pixel(2, 2), kWhite);
    // This point lies well inside the second triangle, so it would be white if the triangle were
    // drawn.
    EXPECT_EQ(Pixel(34, 2), kBlack);
}

TEST_F(GraphicsPrimitives, DegenerateShapesDrawNothing)
{
    GR_DrawLineWidth(5, 5, 5, 5, 4);
    GR_DrawArrow(9, 9, 9, 9, 4);
    GR_DrawHealthbar(0, 0, 40, 8, 0, 0xFF0000, 0x0000FF, 0x00FFFF, 0x00FF00, 0, false, false);
    FlushAll();
    EXPECT_EQ(CountLit(ReadScreen()), 0);
}

TEST_F(GraphicsPrimitives, HealthbarFillsItsShareInTheMergedColour)
{
    GR_DrawHealthbar(0, 0, 39, 7, 50, 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0, false, false);
    FlushAll();
    // Half of a bar from x 0 to 39 ends near x 20, so x 5 is filled and x 30 is not.
    EXPECT_EQ(Pixel(5, 4), 0xFF00FF00u);  // amount 50: the middle colour
    EXPECT_EQ(Pixel(30, 4), kBlack);
}

TEST_F(GraphicsPrimitives, PrimitiveBuilderKeepsAtMost1001Vertices)
{
    GR_PrimitiveBegin(1, -1);
    // Vertices go to pixel centres in rows of 64, no two on the same pixel, so the lit count
    // equals the number of points drawn. The last one kept, index 1000, lands at column 40 of row
    // 15.
    for (int i = 0; i < 1002; ++i)
        GR_Vertex(static_cast<float>(i % 64) + 0.5f, static_cast<float>(i / 64) + 0.5f);
    EXPECT_EQ(GR_PrimitiveVertexCount(), 1001);
    GR_PrimitiveEnd();
    FlushAll();
    EXPECT_EQ(CountLit(ReadScreen()), 1001);
}

TEST_F(GraphicsPrimitives, PrimitiveBuilderDrawsItsKind)
{
    GR_PrimitiveBegin(4, -1);
    GR_VertexColour(0, 0, 0x0000FF, 1.0);
    GR_VertexColour(16, 0, 0x0000FF, 1.0);
    GR_VertexColour(0, 16, 0x0000FF, 1.0);
    GR_PrimitiveEnd();
    FlushAll();
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    // Inside the triangle's bounding box but past its slanted edge, where x + y is 16, so a filled
    // box would fail here.
    EXPECT_EQ(Pixel(14, 14), kBlack);
}
