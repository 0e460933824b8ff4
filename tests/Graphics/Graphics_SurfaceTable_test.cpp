// The natively built game's surface table on the offscreen device: ids reused lowest first, the
// four target slots with their refusals, the viewport saved by the first set and restored by the
// reset, freeing the current target, and a surface drawn into and read back.
#include "Graphics/Graphics_SurfaceTable.h"

#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GraphicsDeviceFixture.h"

#include <array>

namespace {

class SurfaceTable : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        SurfaceTable_FreeAll();
    }
    void TearDown() override
    {
        SurfaceTable_FreeAll();
        GraphicsDeviceTest::TearDown();
    }

    static std::array<int32_t, 4> Viewport()
    {
        const GraphicsDeviceState& d = g_GraphicsDevice;
        return {d.viewport[0], d.viewport[1], d.viewport[2], d.viewport[3]};
    }
    static bool ScreenIsTheTarget() { return GLDevice_GetRenderTarget(0) == GLDevice_BackBuffer(); }
};

TEST_F(SurfaceTable, FreedIdsAreGivenOutAgainLowestFirst)
{
    EXPECT_EQ(SurfaceTable_Create(8, 8), 0);
    EXPECT_EQ(SurfaceTable_Create(8, 8), 1);
    EXPECT_EQ(SurfaceTable_Create(4, 2), 2);
    const int32_t freedTexture = SurfaceTable_GetTexture(0);
    SurfaceTable_Free(0);
    SurfaceTable_Free(1);
    EXPECT_FALSE(SurfaceTable_Exists(0));
    EXPECT_EQ(GR_Texture_GetSlot(freedTexture), nullptr);  // the texture went with the record
    for (const int32_t id : {0, 1, 3, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SurfaceTable_GetWidth(id), -1);
        EXPECT_EQ(SurfaceTable_GetHeight(id), -1);
        EXPECT_EQ(SurfaceTable_GetTexture(id), -1);
        EXPECT_EQ(SurfaceTable_GetDeviceTexture(id), nullptr);
        EXPECT_EQ(SurfaceTable_GetPixel(id, 0, 0), 0u);
        SurfaceTable_Free(id);  // nothing for an id not in use
    }
    // A size the device refuses leaves the record free and the table as it was.
    EXPECT_EQ(SurfaceTable_Create(0, 8), -1);
    EXPECT_EQ(SurfaceTable_Count(), 3);
    EXPECT_EQ(SurfaceTable_Create(16, 4), 0);
    EXPECT_EQ(SurfaceTable_GetWidth(0), 16);
    EXPECT_EQ(SurfaceTable_GetHeight(0), 4);
    EXPECT_EQ(SurfaceTable_Create(8, 8), 1);
    EXPECT_EQ(SurfaceTable_Create(8, 8), 3);
    EXPECT_EQ(SurfaceTable_GetWidth(2), 4);
}

// Freed in any order, ids come back lowest first; so does the id of a surface whose resize failed.
TEST_F(SurfaceTable, IdsFreedInMixedOrderComeBackLowestFirst)
{
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_EQ(SurfaceTable_Create(4, 4), i);
    for (const int32_t id : {5, 1, 6, 3})
        SurfaceTable_Free(id);
    EXPECT_FALSE(SurfaceTable_Resize(2, 0, 4));  // a size the device refuses: the record is free
    for (const int32_t id : {1, 2, 3, 5, 6, 8})
        EXPECT_EQ(SurfaceTable_Create(4, 4), id);
    EXPECT_EQ(SurfaceTable_Count(), 9);
}

TEST_F(SurfaceTable, RefusedTargetsTouchNothing)
{
    const int32_t id = SurfaceTable_Create(8, 8);
    const int32_t freed = SurfaceTable_Create(8, 8);
    SurfaceTable_Free(freed);
    const auto viewport = Viewport();
    for (const auto& [slot, target] :
         {std::pair{4, id}, std::pair{-1, id}, std::pair{0, freed}, std::pair{0, 99}, std::pair{1, -1}}) {
        SCOPED_TRACE(testing::Message() << slot << ", " << target);
        EXPECT_FALSE(SurfaceTable_SetTarget(slot, target));
    }
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
    EXPECT_EQ(Viewport(), viewport);
    EXPECT_EQ(SurfaceTable_GetTarget(0), -1);
    EXPECT_FALSE(SurfaceTable_ResetTarget());  // nothing set: nothing to restore
    EXPECT_EQ(Viewport(), viewport);
}

// Setting the slot that already holds the surface answers true at once: the device keeps what
// was changed since (the viewport here) and saves no level.
TEST_F(SurfaceTable, SettingTheSameSurfaceAgainLeavesTheDeviceAlone)
{
    const int32_t id = SurfaceTable_Create(8, 4);
    ASSERT_TRUE(SurfaceTable_SetTarget(0, id));
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, 8, 4}));
    EXPECT_EQ(g_GraphicsDevice.viewArea[2], 8.0f);
    const int32_t depth = Graphics::GetRenderTargetStackDepth();
    GR_SetViewport(1, 2, 3, 4);
    EXPECT_TRUE(SurfaceTable_SetTarget(0, id));
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), depth);
    EXPECT_TRUE(SurfaceTable_ResetTarget());
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, kSize, kSize}));
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
    EXPECT_TRUE(ScreenIsTheTarget());
}

// Slot 0 set again with another surface resets first; an extra slot set afterwards does not
// overwrite the screen's saved viewport; one reset brings the screen back and empties all slots.
TEST_F(SurfaceTable, OneResetRestoresTheScreenWhateverSlotsWereSet)
{
    const int32_t a = SurfaceTable_Create(8, 8);
    const int32_t b = SurfaceTable_Create(16, 2);
    ASSERT_TRUE(SurfaceTable_SetTarget(0, a));
    ASSERT_TRUE(SurfaceTable_SetTarget(0, b));
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, 16, 2}));
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 1);
    ASSERT_TRUE(SurfaceTable_SetTarget(1, a));
    EXPECT_EQ(SurfaceTable_GetTarget(0), b);
    EXPECT_EQ(SurfaceTable_GetTarget(1), a);
    EXPECT_TRUE(SurfaceTable_ResetTarget());
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(SurfaceTable_GetTarget(slot), -1);
    EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, kSize, kSize}));
    EXPECT_EQ(g_GraphicsDevice.viewArea[2], static_cast<float>(kSize));
    EXPECT_TRUE(ScreenIsTheTarget());
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
}

TEST_F(SurfaceTable, FreeingTheCurrentTargetResetsItFirst)
{
    for (const int32_t slot : {0, 2}) {
        SCOPED_TRACE(slot);
        const int32_t id = SurfaceTable_Create(8, 8);
        ASSERT_TRUE(SurfaceTable_SetTarget(slot, id));
        SurfaceTable_Free(id);
        EXPECT_EQ(SurfaceTable_GetTarget(slot), -1);
        EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
        EXPECT_TRUE(ScreenIsTheTarget());
        EXPECT_EQ(Viewport(), (std::array<int32_t, 4>{0, 0, kSize, kSize}));
        EXPECT_EQ(Graphics::CurrentTargetTexture, nullptr);
    }
}

TEST_F(SurfaceTable, DrawingGoesIntoTheTargetAndReadsBack)
{
    const int32_t id = SurfaceTable_Create(8, 8);
    ASSERT_TRUE(SurfaceTable_SetTarget(0, id));
    GR_DrawClearAlpha(0x0000FF, 1.0);  // red
    ASSERT_TRUE(SurfaceTable_ResetTarget());
    EXPECT_EQ(SurfaceTable_GetPixel(id, 3, 3), 0xFFFF0000u);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{8, 0}, std::pair{0, 8},
                               std::pair{INT32_MIN, INT32_MIN}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_EQ(SurfaceTable_GetPixel(id, x, y), 0u);  // outside the surface
    }
    EXPECT_EQ(Pixel(3, 3), 0xFF000000u);  // the screen stayed black
    ASSERT_TRUE(SurfaceTable_Resize(id, 4, 4));
    EXPECT_EQ(SurfaceTable_GetWidth(id), 4);
    EXPECT_NE(SurfaceTable_GetPixel(id, 3, 3), 0xFFFF0000u);  // a new texture
    EXPECT_FALSE(SurfaceTable_Resize(id, 0, 4));
    EXPECT_FALSE(SurfaceTable_Exists(id));
}

// The frame's end drops the levels the device saved: the slots go with them, so setting the same
// surface again binds it instead of answering at once.
TEST_F(SurfaceTable, TargetsDoNotOutliveTheFrame)
{
    const int32_t id = SurfaceTable_Create(8, 8);
    ASSERT_TRUE(SurfaceTable_SetTarget(0, id));
    EndScene();
    BeginScene();
    EXPECT_TRUE(ScreenIsTheTarget());
    ASSERT_TRUE(SurfaceTable_SetTarget(0, id));
    EXPECT_FALSE(ScreenIsTheTarget());
    EXPECT_TRUE(SurfaceTable_ResetTarget());
}

}  // namespace
