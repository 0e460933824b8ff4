// The quad drawers, checked on the back buffer: placement, origin, mirroring, rotation, trimmed
// entries, parts, tiling and one batch per run of one texture.
#include "Graphics/Graphics_TextureDraw.h"

#include "Graphics/TextureTestSupport.h"
#include "Graphics/PixelColours.h"

#include <cmath>

using GraphicsTextureDraw = TextureDrawTest;

TEST_F(GraphicsTextureDraw, EntryOfNoTargetWidthDrawsOnePixelAndKeepsThePatch)
{
    const int32_t slot = SolidSlot(8, 8, kRed);
    TexturePageEntry entry = WholeEntry(slot, 8, 8);
    entry.placement[6] = 0;  // target w
    entry.placement[4] = 2;  // xoffset
    ASSERT_TRUE(GR_Texture_DrawEntry(&entry, 10, 10));
    FlushAll();
    const Lit lit = LitArea();
    EXPECT_EQ(lit.left, 12);
    EXPECT_EQ(lit.right, 12);
    EXPECT_EQ(lit.top, 10);
    EXPECT_EQ(lit.bottom, 17);
    EXPECT_EQ(entry.placement[6], 1);
}

TEST_F(GraphicsTextureDraw, ExtMirrorsAboutTheOriginAndRotatesAnticlockwise)
{
    const int32_t slot = SplitSlot(16, 16, kRed, kBlue);
    TexturePageEntry entry = WholeEntry(slot, 16, 16);
    ASSERT_TRUE(GR_Texture_DrawEntryExt(&entry, 8, 8, 32, 32, -1, 1, 0, 0xFFFFFF, 1));
    FlushAll();
    Lit lit = LitArea();
    EXPECT_EQ(lit.left, 24);
    EXPECT_EQ(lit.right, 39);
    EXPECT_EQ(Pixel(26, 32), kBlue);
    EXPECT_EQ(Pixel(37, 32), kRed);

    // A quarter turn: the image's top edge now runs up the screen from the pivot.
    Graphics::Clear(kBlack, 1);
    const int32_t strip = SolidSlot(16, 4, kRed);
    TexturePageEntry stripEntry = WholeEntry(strip, 16, 4);
    ASSERT_TRUE(GR_Texture_DrawEntryExt(&stripEntry, 0, 0, 32, 32, 1, 1, 3.14159265f / 2, 0xFFFFFF, 1));
    FlushAll();
    lit = LitArea();
    EXPECT_EQ(lit.left, 32);
    EXPECT_EQ(lit.right, 35);
    EXPECT_EQ(lit.top, 16);
    EXPECT_EQ(lit.bottom, 31);
}

TEST_F(GraphicsTextureDraw, ColourAndAlphaBlendTheTexels)
{
    GR_SetBlendMode(0);
    const int32_t slot = SolidSlot(8, 8, 0xFFFFFFFF);
    ASSERT_TRUE(GR_Texture_DrawSlotExt(slot, 0, 0, 4, 4, 1, 1, 0, 0x0000FF, 0.5f));  // red, half
    FlushAll();
    const uint32_t p = Pixel(6, 6);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 127, 2);
    EXPECT_EQ(p & 0xFFFF, 0u);
}

TEST_F(GraphicsTextureDraw, EntryPartClipsToTheTrimmedImage)
{
    // A 16 x 8 frame whose image is trimmed to 12 x 8 at xoffset 4.
    const int32_t slot = SolidSlot(12, 8, kRed);
    TexturePageEntry entry{{0, 0, 12, 8, 4, 0, 12, 8, 16, 8}, static_cast<int16_t>(slot)};
    ASSERT_TRUE(GR_Texture_DrawEntryPart(&entry, 0, 0, 16, 8, 10, 10, 1, 1, 0, 0xFFFFFF, 1));
    FlushAll();
    const Lit lit = LitArea();
    EXPECT_EQ(lit.left, 14);
    EXPECT_EQ(lit.right, 25);
    // A part that misses the image entirely draws nothing and is no error.
    Graphics::Clear(kBlack, 1);
    EXPECT_TRUE(GR_Texture_DrawEntryPart(&entry, 0, 0, 3, 8, 10, 10, 1, 1, 0, 0xFFFFFF, 1));
    FlushAll();
    EXPECT_EQ(LitArea().count, 0);
}

TEST_F(GraphicsTextureDraw, TiledDrawersCoverTheAreaOrRefuse)
{
    const int32_t slot = SolidSlot(8, 8, kRed);
    // Tiles of 4 x 4 over the area (8, 8)-(40, 40): every pixel there, nothing outside.
    ASSERT_TRUE(GR_Texture_DrawSlotTiled(slot, 0, 0, 1, 1, 0.5f, 0.5f, true, true, 8, 8, 32, 32, 0xFFFFFF, 1));
    FlushAll();
    const Lit lit = LitArea();
    EXPECT_LE(lit.left, 8);
    EXPECT_GE(lit.right, 39);
    EXPECT_EQ(Pixel(20, 20), kRed);
    // A tile narrower than a pixel, too many tiles, or a frame of no size: refused.
    EXPECT_FALSE(GR_Texture_DrawSlotTiled(slot, 0, 0, 0, 0, 0.1f, 1, true, true, 0, 0, 64, 64, 0xFFFFFF, 1));
    EXPECT_FALSE(GR_Texture_DrawSlotTiled(slot, 0, 0, 0, 0, 1, 1, true, true, -1e7f, -1e7f, 2e7f, 2e7f, 0xFFFFFF, 1));
    TexturePageEntry empty = WholeEntry(slot, 8, 8);
    empty.placement[8] = 0;  // frame w
    EXPECT_FALSE(GR_Texture_DrawEntryTiled(&empty, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
    TexturePageEntry entry = WholeEntry(slot, 8, 8);
    EXPECT_FALSE(GR_Texture_DrawEntryTiled(&entry, 0, 0, 0, 0, 0.00001f, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1));
}

TEST_F(GraphicsTextureDraw, EntryTiledOverTheViewOrOnceWhenNotTiled)
{
    const int32_t slot = SolidSlot(8, 8, kRed);
    TexturePageEntry entry = WholeEntry(slot, 8, 8);
    ASSERT_TRUE(GR_Texture_DrawEntryTiled(&entry, 0, 0, 3, 5, 1, 1, false, false, 0, 0, 0, 0, 0xFFFFFF, 1));
    FlushAll();
    Lit lit = LitArea();
    EXPECT_EQ(lit.count, 64);
    EXPECT_EQ(lit.left, 3);
    EXPECT_EQ(lit.top, 5);
    // Tiling in both directions covers the whole 64 x 64 view in one batch.
    Graphics::Clear(kBlack, 1);
    TexturePageEntry half{{0, 0, 8, 8, 0, 0, 4, 4, 8, 8}, static_cast<int16_t>(slot)};  // 4 x 4 image per 8 x 8
    EXPECT_EQ(
        DrawCallsOf([&] { GR_Texture_DrawEntryTiled(&half, 0, 0, 3, 5, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1); }),
        1u);
    lit = LitArea();
    EXPECT_EQ(lit.count, 64 * 64 / 4);
    EXPECT_EQ(Pixel(3, 5), kRed);
    EXPECT_EQ(Pixel(7, 9), kBlack);
}

TEST_F(GraphicsTextureDraw, OneBatchPerRunOfOneTexture)
{
    const int32_t a = SolidSlot(4, 4, kRed);
    const int32_t b = SolidSlot(4, 4, kBlue);
    TexturePageEntry ea = WholeEntry(a, 4, 4);
    TexturePageEntry eb = WholeEntry(b, 4, 4);
    EXPECT_EQ(DrawCallsOf([&] {
                  for (int i = 0; i < 50; ++i)
                      GR_Texture_DrawEntry(&ea, static_cast<float>(i % 60), 0);
              }),
              1u);
    EXPECT_EQ(DrawCallsOf([&] {
                  for (int i = 0; i < 4; ++i) {
                      GR_Texture_DrawEntry(&ea, 0, 0);
                      GR_Texture_DrawEntry(&ea, 4, 0);
                      GR_Texture_DrawEntry(&eb, 8, 0);
                  }
              }),
              8u);
}

// The debug form shows the texture changes and batch draws of the frame before: counted by the
// drawing layer and kept when the next frame begins.
TEST_F(GraphicsTextureDraw, TextureChangesAndBatchesOfTheLastFrame)
{
    const struct {
        const char* order;  // the images drawn, one letter each: 'a' and 'b' are on two textures
        int32_t changes;
        int32_t batches;
    } cases[] = {
        {"ab", 2, 2},
        {"aa", 1, 1},
        {"aabba", 3, 3},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // Textures of their own, so none is still bound from the case before.
        TexturePageEntry a = WholeEntry(SolidSlot(4, 4, kRed), 4, 4);
        TexturePageEntry b = WholeEntry(SolidSlot(4, 4, kBlue), 4, 4);
        EndScene();
        BeginScene();
        float x = 0;
        for (const char* at = c.order; *at != '\0'; ++at, x += 4)
            ASSERT_TRUE(GR_Texture_DrawEntry(*at == 'a' ? &a : &b, x, 0));
        EndScene();
        BeginScene();
        EXPECT_EQ(Graphics::GetLastFrameTextureChangeCount(), c.changes) << c.order;
        EXPECT_EQ(Graphics::GetLastFrameDrawCallCount(), c.batches) << c.order;
        // The new frame counts from nothing.
        EXPECT_EQ(Graphics::GetTextureChangeCount(), 0) << c.order;
        EXPECT_EQ(Graphics::GetDrawCallCount(), 0) << c.order;
    }
}

TEST_F(GraphicsTextureDraw, BadSlotsAndEntriesDrawNothing)
{
    const int32_t slot = SolidSlot(4, 4, kRed);
    TexturePageEntry entry = WholeEntry(slot, 4, 4);
    GR_Texture_Free(slot);
    EXPECT_FALSE(GR_Texture_DrawEntry(&entry, 0, 0));
    EXPECT_FALSE(GR_Texture_DrawEntry(nullptr, 0, 0));
    EXPECT_FALSE(GR_Texture_DrawSlot(slot, 0, 0));
    EXPECT_FALSE(GR_Texture_DrawSlotExt(-1, 0, 0, 0, 0, 1, 1, 0, 0, 1));
    FlushAll();
    EXPECT_EQ(LitArea().count, 0);
}
