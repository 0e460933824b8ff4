// The fixed-function program: alpha test, linear fog on the orthographic view, flat shading, lighting.
#include "Graphics_API/GraphicsDeviceFixture.h"

#include <utility>

namespace {

int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

}  // namespace

using GraphicsFixedFunction = GraphicsDeviceTest;

TEST_F(GraphicsFixedFunction, AlphaTestDropsPixelsAtOrBelowTheReference)
{
    GR_SetAlphaTest(true);
    GR_SetAlphaTestRef(128);  // passes when alpha > 128
    GR_SetBlendMode(1);
    const std::pair<double, bool> cases[] = {{0.4, false}, {128.0 / 255.0, false}, {0.8, true}};
    int x = 0;
    for (const auto& [alpha, drawn] : cases) {
        GR_SetAlpha(alpha);
        GR_DrawRectangle(static_cast<float>(x), 0, static_cast<float>(x + 3), 3, false);
        FlushAll();
        EXPECT_EQ(Pixel(x + 1, 1) != 0xFF000000u, drawn) << alpha;
        x += 8;
    }
    GR_SetAlphaTest(false);
}

TEST_F(GraphicsFixedFunction, FogMixesTowardsTheFogColourByDepth)
{
    // The room view looks from z = -16000 through 1..32000: z = 0 lies half way.
    GR_SetFog(true, 0xFFFFFF, 0, 32000);
    GR_SetColour(0x000000);
    GR_DrawRectangle(0, 0, 7, 7, false);
    FlushAll();
    const uint32_t pixel = Pixel(3, 3);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(Channel(pixel, shift), 128, 3) << shift;
    GR_SetFog(false, 0, 0, 0);
}

TEST_F(GraphicsFixedFunction, FlatShadingTakesTheFirstVertexColour)
{
    GR_SetShading(false);
    GR_DrawTriangleColour(0, 0, 32, 0, 0, 32, 0x0000FF, 0x00FF00, 0xFF0000, false);
    FlushAll();
    EXPECT_EQ(Pixel(20, 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(2, 20), 0xFFFF0000u);
    GR_SetShading(true);
    GR_DrawTriangleColour(0, 0, 32, 0, 0, 32, 0x0000FF, 0x00FF00, 0xFF0000, false);
    FlushAll();
    EXPECT_GT(Channel(Pixel(2, 28), 0), 150);  // near the blue corner
}

// Lighting switches the vertex stage between its lit and unlit forms: with no light on, a lit
// vertex takes the ambient colour; unlit, it keeps its own. Each case follows the other, so a
// program left over from the previous case shows as the wrong colour.
TEST_F(GraphicsFixedFunction, LightingSwitchesBetweenAmbientAndVertexColour)
{
    const uint32_t savedAmbient = Graphics::GetDeviceRenderState(139);
    Graphics::SetAmbientLight(0x404040);
    GR_SetColour(0xFFFFFF);
    const std::pair<bool, int> cases[] = {{true, 0x40}, {false, 0xFF}, {true, 0x40}};
    int x = 0;
    for (const auto& [lit, level] : cases) {
        GR_SetLighting(lit);
        GR_DrawRectangle(static_cast<float>(x), 0, static_cast<float>(x + 5), 5, false);
        FlushAll();
        const uint32_t pixel = Pixel(x + 2, 2);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(Channel(pixel, shift), level, 1) << "lit " << lit << " shift " << shift;
        x += 8;
    }
    GR_SetLighting(false);
    Graphics::SetRenderStateDirect(139, savedAmbient);
}

// Positions given in viewport pixels skip the view transform: the quad covers exactly its pixel
// rectangle, whatever the room view's transform is.
TEST_F(GraphicsFixedFunction, PreTransformedPositionsAreViewportPixels)
{
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    static_assert(sizeof(Vertex) == 20);
    constexpr int32_t kFormat = 0x44;  // positions with reciprocal w, a colour
    constexpr uint32_t kRed = 0xFFFF0000u;
    // A world transform that would move transformed positions well away.
    float savedWorld[16];
    Graphics::GetMatrix(2, savedWorld);
    float shifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 20, 20, 0, 1};
    Graphics::SetMatrix(2, shifted);
    auto* v = static_cast<Vertex*>(Graphics::AllocVerts(Graphics::kQuadList, nullptr, kFormat, 4));
    ASSERT_NE(v, nullptr);
    v[0] = {8, 8, 0.5f, 1, kRed};
    v[1] = {12, 8, 0.5f, 1, kRed};
    v[2] = {12, 12, 0.5f, 1, kRed};
    v[3] = {8, 12, 0.5f, 1, kRed};
    FlushAll();
    Graphics::SetMatrix(2, savedWorld);
    EXPECT_EQ(Pixel(8, 8), kRed);
    EXPECT_EQ(Pixel(11, 11), kRed);
    EXPECT_EQ(Pixel(7, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(12, 11), 0xFF000000u);
    EXPECT_EQ(Pixel(8, 12), 0xFF000000u);
    EXPECT_EQ(Pixel(8, 7), 0xFF000000u);
}
