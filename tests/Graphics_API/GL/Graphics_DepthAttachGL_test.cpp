// The depth-stencil surface is left off the framebuffer while draws neither test nor write depth
// or stencil: the pixels are those drawn with it on, and what a clear put in it is still there
// for the next draw that tests depth.
#include "Graphics/Graphics_Interface.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GL/Graphics_StateGL.h"
#include "Graphics_API/GraphicsDeviceFixture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

class DepthAttach : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        if (!IsSkipped()) {
            FlushAll();
            GR_InitRenderStates();
            if (m_texture >= 0)
                GR_Texture_Free(m_texture);
        }
        GraphicsDeviceTest::TearDown();
    }

    static void Set(int32_t state, uint32_t value)
    {
        FlushAll();
        Graphics::SetRenderStateDirect(state, value);
    }

    // A 4 x 4 texture of distinct colours and alphas, so a texel picked one off shows.
    D3DTexture* Texture()
    {
        std::vector<uint32_t> pixels(16);
        for (uint32_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (0x40u + i * 12u) << 24 | (i * 16u) << 16 | (255u - i * 16u) << 8 | (i * 37u & 0xFFu);
        m_texture = GR_Texture_CreateFromPixels(4, 4, pixels.data(), pixels.size() * sizeof(uint32_t));
        return m_texture >= 0 ? GR_Texture_GetDeviceTexture(m_texture) : nullptr;
    }

    // Blended sprites as quad lists and as triangle pairs: at fractional and half-pixel places,
    // stretched, shrunk below a pixel, hanging off each edge of the screen and turned.
    static void DrawSprites(D3DTexture* texture)
    {
        struct Rect {
            float x1, y1, x2, y2;
        };
        static const Rect kRects[] = {
            {3.3f, 4.7f, 19.3f, 20.7f}, {20.5f, 2.5f, 36.5f, 18.5f},  {40, 6, 47, 30},
            {-5.25f, 30, 11.75f, 46},   {50.6f, 40.2f, 70.6f, 52.2f}, {10, -7.5f, 26, 8.5f},
            {30, 55.5f, 46, 71.5f},     {33.1f, 33.1f, 33.6f, 33.6f}, {12, 22, 60, 38},
        };
        uint32_t colour = 0xFFFFFFFFu;
        for (const Rect& r : kRects) {
            Quad(texture, r.x1, r.y1, r.x2, r.y2, colour);
            auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(Graphics::kQuadList, texture, 24, 4));
            ASSERT_NE(v, nullptr);
            const float dx = 1.25f;
            v[0] = {r.x1 + dx, r.y1 + dx, 0, colour, 0, 0};
            v[1] = {r.x2 + dx, r.y1 + dx, 0, colour, 1, 0};
            v[2] = {r.x2 + dx, r.y2 + dx, 0, colour, 1, 1};
            v[3] = {r.x1 + dx, r.y2 + dx, 0, colour, 0, 1};
            colour = colour * 0x01030507u | 0x80000000u;
        }
        // Turned sprites across the left and bottom edges: clipped there, not filled as rectangles.
        static const float kTurned[][8] = {{-6.3f, 20.2f, 9.9f, 12.7f, 17.4f, 28.9f, 1.2f, 36.4f},
                                           {40.1f, 50.3f, 58.6f, 55.2f, 53.7f, 73.7f, 35.2f, 68.8f}};
        for (const float* c : kTurned) {
            auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(Graphics::kQuadList, texture, 24, 4));
            ASSERT_NE(v, nullptr);
            v[0] = {c[0], c[1], 0, colour, 0, 0};
            v[1] = {c[2], c[3], 0, colour, 1, 0};
            v[2] = {c[4], c[5], 0, colour, 1, 1};
            v[3] = {c[6], c[7], 0, colour, 0, 1};
        }
        FlushAll();
    }

    int32_t m_texture = -1;
};

TEST_F(DepthAttach, DrawsWithoutDepthTestsMatchDrawsWithInertTests)
{
    D3DTexture* texture = Texture();
    ASSERT_NE(texture, nullptr);
    Set(RS_ALPHABLENDENABLE, 1);
    Set(RS_SRCBLEND, kD3DSourceAlpha);
    Set(RS_DESTBLEND, kD3DInverseSourceAlpha);
    Set(RS_ZWRITEENABLE, 0);
    Set(RS_ZFUNC, kD3DAlways);

    // With either test on (each always passing) the depth-stencil surface is on the framebuffer.
    struct Case {
        const char* what;
        uint32_t depthTest;
        uint32_t stencilTest;
    } const cases[] = {{"depth tested", 1, 0}, {"stencil tested", 0, 1}, {"neither tested", 0, 0}};
    std::vector<uint32_t> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Graphics::Clear(0xFF203040u, 1.0f, 0, 7);
        Set(RS_ZENABLE, c.depthTest);
        Set(RS_STENCILENABLE, c.stencilTest);
        DrawSprites(texture);
        const std::vector<uint32_t> screen = ReadScreen();
        if (first.empty()) {
            first = screen;
            EXPECT_NE(screen[20 * kSize + 10], 0xFF203040u);  // the sprites were drawn
        } else {
            EXPECT_EQ(screen, first);
        }
    }
}

TEST_F(DepthAttach, DepthClearsMadeWhileUntestedDecideLaterTests)
{
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;
    };
    constexpr int32_t kFormat = 0x44;  // positions in viewport pixels with reciprocal w, a colour
    const auto rect = [](float x1, float y1, float x2, float y2, float z, uint32_t colour) {
        auto* v = static_cast<Vertex*>(Graphics::AllocVerts(Graphics::kQuadList, nullptr, kFormat, 4));
        ASSERT_NE(v, nullptr);
        v[0] = {x1, y1, z, 1, colour};
        v[1] = {x2, y1, z, 1, colour};
        v[2] = {x2, y2, z, 1, colour};
        v[3] = {x1, y2, z, 1, colour};
        FlushAll();
    };
    constexpr uint32_t kRed = 0xFFFF0000u;
    constexpr uint32_t kGreen = 0xFF00FF00u;
    constexpr uint32_t kBlue = 0xFF0000FFu;
    constexpr uint32_t kBlack = 0xFF000000u;
    const auto depthTestLess = [] {
        Set(RS_ZENABLE, 1);
        Set(RS_ZWRITEENABLE, 1);
        Set(RS_ZFUNC, kD3DLess);
    };
    struct Case {
        const char* what;
        std::function<void()> work;
        uint32_t expected[3];  // at (8, 8), (24, 24), (48, 48)
    } const cases[] = {
        {"an untested draw after the clear",
         [&] {
             Graphics::Clear(kBlack, 0.5f, 0, 7);
             rect(0, 0, 32, 64, 0.9f, kRed);  // drawn; the depth stays as cleared
             depthTestLess();
             rect(0, 0, 64, 64, 0.75f, kGreen);  // behind the cleared depth everywhere
             rect(0, 0, 16, 16, 0.25f, kBlue);   // in front of it
         },
         {kBlue, kRed, kBlack}},
        {"a second clear of the left half",
         [&] {
             Graphics::Clear(kBlack, 0.2f, 0, 7);
             GR_SetViewport(0, 0, kSize / 2, kSize);
             Graphics::Clear(kBlack, 0.5f, 0, 2);
             GR_SetViewport(0, 0, kSize, kSize);
             depthTestLess();
             rect(0, 0, 64, 64, 0.3f, kGreen);  // in front on the left only
         },
         {kGreen, kGreen, kBlack}},
        {"a depth-tested draw between the clears",
         [&] {
             Graphics::Clear(kBlack, 0.2f, 0, 7);
             depthTestLess();
             rect(0, 0, 16, 16, 0.1f, kBlue);
             Set(RS_ZENABLE, 0);
             Graphics::Clear(kBlack, 0.5f, 0, 2);
             depthTestLess();
             rect(0, 0, 64, 64, 0.3f, kGreen);
         },
         {kGreen, kGreen, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(RS_ZENABLE, 0);
        c.work();
        EXPECT_EQ(Pixel(8, 8), c.expected[0]);
        EXPECT_EQ(Pixel(24, 24), c.expected[1]);
        EXPECT_EQ(Pixel(48, 48), c.expected[2]);
    }
}

}  // namespace
