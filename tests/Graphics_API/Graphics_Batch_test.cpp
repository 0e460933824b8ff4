// Batching where the device shows it: draw calls per texture run and the breaks.
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/GraphicsDeviceFixture.h"

#include <functional>

namespace {

D3DTexture* WhiteTexture()
{
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    return Graphics::UploadTexture(white, 2, 2, nullptr);
}

void Vertices(int32_t kind, D3DTexture* texture, int32_t format, int32_t count)
{
    auto* v = static_cast<uint8_t*>(Graphics::AllocVerts(kind, texture, format, count));
    ASSERT_NE(v, nullptr);
    const int32_t size = format == 16 ? 16 : 24;
    for (int32_t i = 0; i < count; ++i) {
        auto* xyz = reinterpret_cast<float*>(v + i * size);
        xyz[0] = static_cast<float>(i % 3) * 4.0f;
        xyz[1] = static_cast<float>(i % 2) * 4.0f;
        xyz[2] = 0.0f;
        *reinterpret_cast<uint32_t*>(v + i * size + 12) = 0xFFFFFFFF;
    }
}

}  // namespace

using GraphicsBatch = GraphicsDeviceTest;

TEST_F(GraphicsBatch, OneDrawPerTextureRunAndBreaksOnTextureKindOrStrip)
{
    D3DTexture* a = WhiteTexture();
    D3DTexture* b = WhiteTexture();
    struct Case {
        const char* what;
        std::function<void()> draw;
        uint64_t draws;
    };
    const Case cases[] = {
        {"same texture run",
         [&] {
             Quad(a, 0, 0, 4, 4);
             Quad(a, 4, 4, 8, 8);
             Quad(a, 8, 8, 9, 9);
         },
         1},
        {"texture change",
         [&] {
             Quad(a, 0, 0, 4, 4);
             Quad(b, 4, 4, 8, 8);
             Quad(a, 8, 8, 9, 9);
         },
         3},
        {"kind change",
         [&] {
             Vertices(4, nullptr, 24, 3);
             Vertices(2, nullptr, 24, 2);
         },
         2},
        {"strips never join",
         [&] {
             Vertices(5, nullptr, 24, 4);
             Vertices(5, nullptr, 24, 4);
         },
         2},
        {"format change",
         [&] {
             Vertices(4, nullptr, 24, 3);
             Vertices(4, nullptr, 16, 3);
         },
         2},
        {"line list of 3 draws 1 line", [&] { Vertices(2, nullptr, 16, 3); }, 1},
        {"strip of 2 draws nothing", [&] { Vertices(5, nullptr, 16, 2); }, 0},
        {"fan of 2 draws nothing", [&] { Vertices(6, nullptr, 16, 2); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawCallsOf(c.draw), c.draws) << c.what;
    Graphics::FreeTexture(a);
    Graphics::FreeTexture(b);
}

TEST_F(GraphicsBatch, AnUndrawnStripDoesNotLeakIntoTheNextBatch)
{
    GR_SetColour(0xFFFFFF);
    Vertices(5, nullptr, 24, 2);  // nothing to draw
    GR_DrawRectangle(40, 40, 41, 41, false);
    FlushAll();
    // Only the rectangle is lit: the strip's two vertices are not part of its triangles.
    EXPECT_EQ(Pixel(40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(2, 2), 0xFF000000u);
}

TEST_F(GraphicsBatch, StateChangesBreakOnlyWhenTheValueChanges)
{
    D3DTexture* a = WhiteTexture();
    EXPECT_EQ(DrawCallsOf([&] {
                  Quad(a, 0, 0, 4, 4);
                  GR_SetBlendMode(0);  // already normal
                  Quad(a, 4, 4, 8, 8);
              }),
              1u);
    EXPECT_EQ(DrawCallsOf([&] {
                  Quad(a, 0, 0, 4, 4);
                  GR_SetBlendMode(1);
                  Quad(a, 4, 4, 8, 8);
              }),
              2u);
    // Normal after add, then add again before any draw: nothing left to send.
    GR_SetBlendMode(0);
    GR_SetBlendMode(1);
    EXPECT_FALSE(RenderStateCache::IsDirty());
    Graphics::FreeTexture(a);
}

TEST_F(GraphicsBatch, LargeRequestsGetABufferOfTheirOwnSize)
{
    const int32_t before = Graphics::GetPoolBufferCount();
    Vertices(4, nullptr, 16, 30000);
    FlushAll();
    ASSERT_EQ(Graphics::GetPoolBufferCount(), before + 1);
    EXPECT_EQ(Graphics::GetPoolBufferCapacity(before), 30000);
}

TEST_F(GraphicsBatch, CustomFormatsAndEmptyRequestsGetNothing)
{
    EXPECT_EQ(Graphics::AllocVerts(4, nullptr, 0x1000001, 3), nullptr);
    EXPECT_EQ(Graphics::AllocVerts(4, nullptr, 24, 0), nullptr);
}

TEST_F(GraphicsBatch, WithTheBufferWorkaroundEveryFlushMovesOn)
{
    Graphics::SetBufferWorkaround(true);
    GR_SetColour(0xFFFFFF);
    GR_DrawRectangle(1, 1, 2, 2, false);
    FlushAll();
    GR_DrawRectangle(5, 5, 6, 6, false);
    FlushAll();
    Graphics::SetBufferWorkaround(false);
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(GraphicsBatch, UnallocatedTailIsNotDrawn)
{
    GR_SetColour(0xFFFFFF);
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, nullptr, 24, 6));
    ASSERT_NE(v, nullptr);
    v[0] = {0, 0, 0, 0xFFFFFFFF, 0, 0};
    v[1] = {8, 0, 0, 0xFFFFFFFF, 0, 0};
    v[2] = {0, 8, 0, 0xFFFFFFFF, 0, 0};
    Graphics::UnallocVerts(3);
    FlushAll();
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(7, 7), 0xFF000000u);
}

TEST_F(GraphicsBatch, ScriptVertexBufferDrawsOnlyWhatWasWritten)
{
    D3DVertexBuffer* buffer = nullptr;
    ASSERT_TRUE(Graphics::CreateVertexBuffer(&buffer, 16, 6, 0));
    ASSERT_NE(buffer, nullptr);
    const Vertex2D triangle[3] = {{0, 0, 0, 0xFFFFFFFF}, {16, 0, 0, 0xFFFFFFFF}, {0, 16, 0, 0xFFFFFFFF}};
    ASSERT_TRUE(D3DVertexBuffer::Update(buffer, triangle, sizeof triangle));
    // Asking for more vertices than were written draws the written ones only.
    EXPECT_EQ(DrawCallsOf([&] { Graphics::DrawVertexBuffer(4, 600, 0, 16, nullptr, buffer); }), 1u);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(DrawCallsOf([&] { Graphics::DrawVertexBuffer(4, 0, 0, 16, nullptr, buffer); }), 0u);
    D3DVertexBuffer::Release(buffer);

    D3DVertexBuffer* custom = nullptr;
    EXPECT_FALSE(Graphics::CreateVertexBuffer(&custom, 0x1000001, 6, 0));
    EXPECT_EQ(custom, nullptr);
}

// One quad batch longer than the first index list the device makes (4,096 quads): the list grows
// and each quad still takes its own four corners, the last one included.
TEST_F(GraphicsBatch, QuadBatchBeyondTheFirstIndexListDrawsEveryQuad)
{
    constexpr int32_t kQuads = 5000;
    GR_SetColour(0xFFFFFF);
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(Graphics::kQuadList, nullptr, 24, kQuads * 4));
    ASSERT_NE(v, nullptr);
    auto put = [&](int32_t quad, float left, float top) {
        Vertex2DTextured* corner = v + quad * 4;
        corner[0] = {left, top, 0, 0xFFFFFFFF, 0, 0};
        corner[1] = {left + 4, top, 0, 0xFFFFFFFF, 0, 0};
        corner[2] = {left + 4, top + 4, 0, 0xFFFFFFFF, 0, 0};
        corner[3] = {left, top + 4, 0, 0xFFFFFFFF, 0, 0};
    };
    for (int32_t quad = 0; quad < kQuads; ++quad)
        put(quad, -100, -100);
    put(4096, 10, 10);
    put(kQuads - 1, 2, 2);
    FlushAll();
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(20, 20), 0xFF000000u);
}

namespace {

// One batch of `count` one-pixel quads, quad q on pixel q of the screen (row by row, from the
// top-left again after the last pixel) in colour(q).
void OnePixelQuads(int32_t count, const std::function<uint32_t(int32_t)>& colour)
{
    constexpr int32_t kSize = GraphicsDeviceTest::kSize;
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(Graphics::kQuadList, nullptr, 24, count * 4));
    ASSERT_NE(v, nullptr);
    for (int32_t quad = 0; quad < count; ++quad) {
        const auto left = static_cast<float>(quad % kSize);
        const auto top = static_cast<float>(quad / kSize % kSize);
        const uint32_t argb = colour(quad);
        Vertex2DTextured* corner = v + quad * 4;
        corner[0] = {left, top, 0, argb, 0, 0};
        corner[1] = {left + 1, top, 0, argb, 0, 0};
        corner[2] = {left + 1, top + 1, 0, argb, 0, 0};
        corner[3] = {left, top + 1, 0, argb, 0, 0};
    }
}

// The screen's pixels that are not expected(x, y); the first few are reported.
int32_t WrongPixels(const std::function<uint32_t(int32_t, int32_t)>& expected)
{
    constexpr int32_t kSize = GraphicsDeviceTest::kSize;
    const std::vector<uint32_t> screen = GraphicsDeviceTest::ReadScreen();
    int32_t wrong = 0;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            const uint32_t pixel = screen[static_cast<size_t>(y * kSize + x)];
            if (pixel != expected(x, y) && ++wrong <= 4)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
        }
    }
    return wrong;
}

}  // namespace

// A quad batch covering the whole screen with one-pixel quads: every quad lands on its own pixel,
// so a quad repeated, skipped or drawn with another's corners shows.
TEST_F(GraphicsBatch, QuadBatchSentInPiecesDrawsEachQuadOnce)
{
    GR_SetColour(0xFFFFFF);
    // Red and green tell the column and the row, so a quad drawn with another's corners shows.
    const auto columnAndRow = [](int32_t x, int32_t y) {
        return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8;
    };
    OnePixelQuads(kSize * kSize, [&](int32_t quad) { return columnAndRow(quad % kSize, quad / kSize); });
    FlushAll();
    EXPECT_EQ(WrongPixels(columnAndRow), 0);
}

// Five layers of one-pixel quads over the whole screen, added together, in one batch longer than
// any piece the device sends at once: layer n adds 2^n of blue, so each pixel tells which quads
// landed on it, and a piece that repeats, skips or shifts quads shows as a wrong sum.
TEST_F(GraphicsBatch, LongQuadBatchAddsEachQuadOnce)
{
    constexpr int32_t kLayers = 5;
    FlushAll();
    Graphics::SetRenderStateDirect(27, 1);  // blending on, one times source plus one times target
    Graphics::SetRenderStateDirect(19, 2);
    Graphics::SetRenderStateDirect(20, 2);
    Graphics::Clear(0xFF000000u, 7);
    OnePixelQuads(kLayers * kSize * kSize, [](int32_t quad) { return 1u << (quad / (kSize * kSize)); });
    FlushAll();
    GR_InitRenderStates();
    EXPECT_EQ(WrongPixels([](int32_t, int32_t) { return 0xFF000000u | ((1u << kLayers) - 1); }), 0);
}
