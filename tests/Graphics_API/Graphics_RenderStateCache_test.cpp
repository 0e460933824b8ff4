// The render-state caches: dirty bits only on real changes, the engine's value translation, fog on
// the orthographic view, and the rebuild after a reset.
#include "Graphics_API/GraphicsDeviceFixture.h"

#include <cstring>
#include <functional>

namespace {

// Float states are held by the device as 32-bit patterns, so the bits are copied instead of
// converted: 1.0f is stored as 0x3F800000, which a plain cast would turn into about 1.07 billion.
float DeviceFloat(int32_t d3dState)
{
    const uint32_t bits = Graphics::GetDeviceRenderState(d3dState);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

using GraphicsRenderStates = GraphicsDeviceTest;

TEST_F(GraphicsRenderStates, SettersMarkDirtyOnlyAgainstTheAppliedValue)
{
    // After a flush the wanted and applied values agree, which gives the dirty checks below a
    // known starting point.
    FlushAll();
    ASSERT_FALSE(RenderStateCache::IsDirty());
    RenderStateCache::Set(5, 1);
    EXPECT_TRUE(RenderStateCache::IsDirty());
    RenderStateCache::Set(5, 0);  // back to the applied value
    EXPECT_FALSE(RenderStateCache::IsDirty());
    // Numbers that name no state, and sampler entries out of range, are ignored.
    for (int32_t state : {0, 33, 40, -1, 1000})
        RenderStateCache::Set(state, 7);
    // Stages run from 0 to 7 and sampler entries from 0 to 3, so each of these calls is just
    // outside one limit.
    RenderStateCache::SetSampler(8, 0, 1);
    RenderStateCache::SetSampler(0, 4, 1);
    RenderStateCache::SetSampler(-1, 0, 1);
    EXPECT_FALSE(RenderStateCache::IsDirty());
    EXPECT_EQ(RenderStateCache::GetWanted(40), 0u);
    EXPECT_EQ(RenderStateCache::GetWantedSampler(8, 0), 0u);
}

TEST_F(GraphicsRenderStates, SaveAndRestoreBringTheWantedValuesBack)
{
    FlushAll();
    RenderStateCache::Save();
    GR_SetBlendMode(1);
    RenderStateCache::SetSampler(2, 3, 1);
    RenderStateCache::Restore();
    // Nothing was flushed between save and restore, so the device still holds the saved values and
    // no difference is left to send.
    EXPECT_FALSE(RenderStateCache::IsDirty());
    EXPECT_EQ(RenderStateCache::GetWanted(7), 6u);
}

TEST_F(GraphicsRenderStates, SettersReachTheDeviceTranslated)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        int32_t d3dState;
        uint32_t value;
    };
    // The wanted numbers are the engine's and the checked ones the device's. The write mask adds
    // red 1 and blue 4 to give 5. Values outside the translation tables end in a fixed fallback,
    // such as 8 for depth function 42, and are never passed through.
    const Case cases[] = {
        {"write mask r+b", [] { GR_SetColourWriteEnable(true, false, true, false); }, 168, 5},
        {"add blend", [] { GR_SetBlendMode(1); }, 20, 2},
        {"subtract blend", [] { GR_SetBlendMode(3); }, 19, 1},
        {"culling on", [] { GR_SetCulling(true); }, 22, 3},
        {"flat shading", [] { GR_SetShading(false); }, 9, 1},
        {"hidden outside 3-D", [] { GR_SetHidden(true); }, 7, 0},
        {"depth function out of range", [] { RenderStateCache::Set(9, 42); }, 23, 8},
        {"blend factor out of range", [] { GR_SetBlendModeExt(99, 6); }, 19, 1},
    };
    // The cases run in order on one device without a reset between them, so a state set by one row
    // stays in force for the rows after it.
    for (const Case& c : cases) {
        c.set();
        FlushAll();
        EXPECT_EQ(Graphics::GetDeviceRenderState(c.d3dState), c.value) << c.what;
    }
    // The mask of the first row is still recorded in the settings, because no later row changes
    // it.
    EXPECT_EQ(GR_Settings.colourWriteMask, 5u);
}

TEST_F(GraphicsRenderStates, FogOnTheOrthographicViewTakesFractionsOfTheDepthRange)
{
    GR_SetFog(true, 0xFFFFFF, 0, 32000);
    FlushAll();
    // The view's depth runs from 1 to 32000, so a distance d becomes (d - 1) / 31999: 0 gives
    // -1/31999, just before the near plane, and 32000 gives exactly 1.
    EXPECT_FLOAT_EQ(DeviceFloat(36), -1.0f / 31999.0f);
    EXPECT_FLOAT_EQ(DeviceFloat(37), 1.0f);
    EXPECT_EQ(Graphics::GetDeviceRenderState(28), 1u);
    // Distances beyond the 16-bit range are limited, not wrapped.
    GR_SetFog(true, 0, 0, 40000);
    // Wrapped to 16 bits, 40000 would have become -25536.
    EXPECT_FLOAT_EQ(GR_Settings.fogEnd, 32767.0f);
    GR_SetFog(false, 0, 0, 0);
}

TEST_F(GraphicsRenderStates, ResetReturnsFilteringToTheGamesSettingAndResendsEveryState)
{
    GR_SetGameInterpolation(true);
    // Set against the game's setting, so the linear filtering found after the reset can only have
    // come from that setting.
    GR_SetTextureInterpolation(false);
    RenderStateCache::Set(9, 6);  // depth function: not rebuilt from a setting
    FlushAll();
    // The scene is closed before the reset and a new one opened after it.
    GR_D3D_Finish_Frame(false);
    ASSERT_TRUE(GR_ResetDisplay());
    GR_D3D_Start_Frame();
    FlushAll();
    EXPECT_EQ(Graphics::GetDeviceSamplerState(0, 5), 2u);  // linear
    EXPECT_EQ(Graphics::GetDeviceSamplerState(7, 6), 2u);
    // The depth function has no setting to be rebuilt from, so finding 6 here shows that the cache
    // kept its value and sent it again.
    EXPECT_EQ(Graphics::GetDeviceRenderState(23), 6u);
    GR_SetGameInterpolation(false);
    RenderStateCache::Set(9, 4);
}

TEST_F(GraphicsRenderStates, StageArgumentsOutOfRangeDoNothing)
{
    FlushAll();
    GR_SetTextureRepeatExt(8, true);
    GR_SetTextureInterpolationExt(-1, true);
    EXPECT_FALSE(RenderStateCache::IsDirty());
    GR_SetTextureRepeatExt(3, true);
    // An ignored stage would also read as 0, so the dirty check that follows is what proves the
    // call was taken.
    EXPECT_EQ(RenderStateCache::GetWantedSampler(3, 2), 0u);
    EXPECT_TRUE(RenderStateCache::IsDirty());
}

TEST_F(GraphicsRenderStates, StencilStatesMarkAndMaskDrawing)
{
    FlushAll();
    EXPECT_EQ(Graphics::GetDeviceRenderState(58), 0xFFFFFFFFu) << "compare mask: every bit";
    EXPECT_EQ(Graphics::GetDeviceRenderState(59), 0xFFFFFFFFu) << "write mask: every bit";
    // Mark the top-left quarter twice (increment, colour writes off), then draw only where it is 2.
    RenderStateCache::Set(25, 1);
    RenderStateCache::Set(28, 7);
    RenderStateCache::Set(24, 0);
    // The two rectangles overlap only in the top-left quarter, leaving counts of 2 there, 1 in the
    // bottom-left quarter and 0 in the right half.
    GR_DrawRectangle(0, 0, 32, 32, false);
    GR_DrawRectangle(0, 0, 32, 64, false);
    FlushAll();
    EXPECT_EQ(Pixel(10, 10), 0xFF000000u) << "colour writes were off";
    RenderStateCache::Set(24, 15);
    // Drawing now keeps the counts, so the rectangle that tests them does not alter them.
    RenderStateCache::Set(28, 1);
    RenderStateCache::Set(29, 3);  // equal
    RenderStateCache::Set(30, 2);
    GR_SetColour(0x0000FF);
    GR_DrawRectangle(0, 0, 64, 64, false);
    FlushAll();
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(10, 40), 0xFF000000u) << "marked once";
    EXPECT_EQ(Pixel(40, 10), 0xFF000000u) << "not marked";
    // Cleared stencil with the test off again: everything draws.
    RenderStateCache::Set(25, 0);
    RenderStateCache::Set(29, 8);
    RenderStateCache::Set(30, 0);
    // Clears the stencil alone, so the counts do not carry over into later drawing.
    Graphics::Clear(0xFF000000u, 4);
    GR_DrawRectangle(0, 0, 64, 64, false);
    FlushAll();
    // The draw colour is still red from above, and this pixel was rejected by the earlier test.
    EXPECT_EQ(Pixel(40, 40), 0xFFFF0000u);
}
