// The overlay font made from a system font: its glyphs draw inside their 6 x 8 cells on the
// offscreen device, and blanks draw nothing.
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Run/Run_Profiler.h"

namespace {

class OverlayFont : public GraphicsDeviceTest {
protected:
    void TearDown() override
    {
        GraphicsDeviceTest::TearDown();
        GR_Texture_FreeAll();  // the overlay's font texture
    }
};

constexpr uint32_t kBlack = 0xFF000000;

// The lit pixels of the back buffer and their bounds.
struct Lit {
    int32_t count = 0;
    int32_t left = GraphicsDeviceTest::kSize, top = GraphicsDeviceTest::kSize, right = -1, bottom = -1;
};

TEST_F(OverlayFont, GlyphsDrawInsideTheirCellsAndBlanksDrawNothing)
{
    ASSERT_GT(GR_GetRenderWidth(), 0);
    Overlay_Init();
    Overlay_BeginProjection();
    Overlay_DrawString(8, 8, 1, 1, 0xFFFFFFFF, "H  ", 3);
    Overlay_EndProjection();
    FlushAll();
    const std::vector<uint32_t> screen = ReadScreen();
    Lit lit;
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            if (screen[static_cast<size_t>(y) * kSize + x] == kBlack)
                continue;
            ++lit.count;
            lit.left = std::min(lit.left, x), lit.right = std::max(lit.right, x);
            lit.top = std::min(lit.top, y), lit.bottom = std::max(lit.bottom, y);
        }
    }
    EXPECT_GT(lit.count, 4);  // an "H" has two stems and a bar
    EXPECT_GE(lit.left, 8);
    EXPECT_LE(lit.right, 8 + 5);
    EXPECT_GE(lit.top, 8);
    EXPECT_LE(lit.bottom, 8 + 7);
}

}  // namespace
