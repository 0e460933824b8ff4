// 3-D mode, the drawing depth, the world transform and its 51-entry stack.
#include "Graphics/Graphics_3D.h"

#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/GraphicsDeviceFixture.h"

#include <cstring>

namespace {

// The world transform and its stack outlive a single test, so they are reset both before and after
// each one: every test here starts with an empty stack and an identity world.
class Graphics3D : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets on both sides run
        // while its set-up is in place.
        GraphicsDeviceTest::SetUp();
        GR_3D_TransformStackClear();
        GR_3D_TransformSetIdentity();
    }
    void TearDown() override
    {
        // SetUp does not touch mode and depth, so a test that turns 3-D mode on relies on this to
        // leave it off for the next.
        GR_3D_SetMode(false);
        GR_3D_SetDepth(0);
        GR_3D_TransformStackClear();
        GR_3D_TransformSetIdentity();
        GraphicsDeviceTest::TearDown();
    }

    // Reads one element of the current world matrix, stored row by row with the translation in the
    // last row: (3, 0) is m[12], the x translation, and (0, 0) is m[0], the x scale.
    static float WorldAt(int row, int column)
    {
        float m[16];
        Graphics::GetMatrix(2, m);
        return m[4 * row + column];
    }
};

TEST_F(Graphics3D, DepthIsClampedInThreeDModeAndZeroOutsideIt)
{
    // Outside 3-D mode the given depth is not kept: 500 reads back as 0.
    GR_3D_SetDepth(500);
    EXPECT_EQ(GR_3D_GetDepth(), 0.0f);
    GR_3D_SetMode(true);
    GR_3D_SetDepth(20000);
    EXPECT_EQ(GR_3D_GetDepth(), 16000.0f);
    GR_3D_SetDepth(-20000);
    EXPECT_EQ(GR_3D_GetDepth(), -16000.0f);
    GR_3D_SetDepth(12.5f);
    EXPECT_EQ(GR_3D_GetDepth(), 12.5f);
}

TEST_F(Graphics3D, StartingTwiceFlushesOnce)
{
    // The first rectangle goes out when the mode is switched on, the second with the flush that
    // follows the work, which makes two calls.
    const uint64_t calls = DrawCallsOf([] {
        GR_DrawRectangle(0, 0, 4, 4, false);
        GR_3D_SetMode(true);
        GR_DrawRectangle(0, 0, 4, 4, false);
        GR_3D_SetMode(true);  // already on: the second rectangle stays in the batch
    });
    EXPECT_EQ(calls, 2u);  // the flush at the first start and the one after the work
    EXPECT_EQ(GR_3DMode, 1);
    EXPECT_EQ(GR_Settings.hidden, 1);
    EXPECT_EQ(GR_Settings.perspective, 1);
    GR_3D_SetMode(false);
    EXPECT_EQ(GR_Settings.hidden, 0);
    EXPECT_EQ(GR_Settings.perspective, 0);
}

TEST_F(Graphics3D, StackHoldsFiftyOneWorldMatrices)
{
    EXPECT_TRUE(GR_3D_TransformStackEmpty());
    EXPECT_FALSE(GR_3D_TransformStackPop());
    EXPECT_FALSE(GR_3D_TransformStackTop());
    EXPECT_FALSE(GR_3D_TransformStackDiscard());
    // Each entry gets its own x translation, 0 to 50, so that the pops can show which matrix they
    // bring back.
    for (int32_t i = 0; i < 51; ++i) {
        GR_3D_TransformSetTranslation(static_cast<float>(i), 0, 0);
        ASSERT_TRUE(GR_3D_TransformStackPush()) << i;
    }
    EXPECT_FALSE(GR_3D_TransformStackPush());
    // Last in, first out: the first pop must restore x = 50 and the last x = 0.
    for (int32_t i = 50; i >= 0; --i) {
        ASSERT_TRUE(GR_3D_TransformStackPop()) << i;
        EXPECT_EQ(WorldAt(3, 0), static_cast<float>(i));
    }
    EXPECT_FALSE(GR_3D_TransformStackPop());
}

TEST_F(Graphics3D, TopRestoresWithoutPoppingAndDiscardLeavesTheWorld)
{
    GR_3D_TransformSetTranslation(5, 6, 7);
    ASSERT_TRUE(GR_3D_TransformStackPush());
    // Setting replaces the world instead of adding to it, so the translation is gone until the
    // stack top is loaded again.
    GR_3D_TransformSetScaling(2, 2, 2);
    EXPECT_TRUE(GR_3D_TransformStackTop());
    EXPECT_EQ(WorldAt(3, 1), 6.0f);
    EXPECT_EQ(WorldAt(0, 0), 1.0f);
    EXPECT_FALSE(GR_3D_TransformStackEmpty());
    GR_3D_TransformSetScaling(3, 3, 3);
    EXPECT_TRUE(GR_3D_TransformStackDiscard());
    // The entry on the stack had scale 1; still reading 3 shows that it was dropped without being
    // loaded.
    EXPECT_EQ(WorldAt(0, 0), 3.0f);
    EXPECT_TRUE(GR_3D_TransformStackEmpty());
}

TEST_F(Graphics3D, AddedTransformsActAfterTheWorld)
{
    GR_3D_TransformSetTranslation(10, 0, 0);
    GR_3D_TransformAddRotationZ(90);
    float x = 0, y = 0, z = 0;
    // The origin is first moved to (10, 0, 0) and then turned to (0, -10, 0). In the other order
    // the rotation would leave the origin alone and the result would be (10, 0, 0).
    GR_3D_TransformVertex(&x, &y, &z);
    EXPECT_NEAR(x, 0.0f, 1e-4);
    EXPECT_NEAR(y, -10.0f, 1e-4);
    EXPECT_NEAR(z, 0.0f, 1e-4);

    // The vertex transform reads all three old values.
    GR_3D_TransformSetScaling(2, 3, 4);
    // Scale first, then move: 1*2+1 = 3, 2*3+1 = 7, 3*4+1 = 13. Moving first would give 4, 9 and
    // 16.
    GR_3D_TransformAddTranslation(1, 1, 1);
    x = 1, y = 2, z = 3;
    GR_3D_TransformVertex(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FLOAT_EQ(y, 7.0f);
    EXPECT_FLOAT_EQ(z, 13.0f);
}

TEST_F(Graphics3D, ProjectionsKeepTheirRangeAndCullingFlag)
{
    // The last two arguments are the near and far limits read back below.
    GR_3D_SetProjectionExt(0, 0, -100, 0, 0, 0, 0, 1, 0, 60, 1.5f, 2, 5000);
    EXPECT_EQ(GR_3D_GetZNear(), 2.0f);
    EXPECT_EQ(GR_3D_GetZFar(), 5000.0f);
    EXPECT_FALSE(GR_3D_IsOrthographic());
    GR_3D_SetProjectionOrtho(0, 0, 64, 64, 0);
    EXPECT_TRUE(GR_3D_IsOrthographic());
    EXPECT_EQ(GR_3D_GetZFar(), 32000.0f);
    // An orthographic set-up over the screen draws like the 2-D projection.
    GR_SetColour(0x00FF00);
    GR_DrawRectangle(0, 0, 15, 15, false);
    FlushAll();
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(Pixel(4, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(40, 40), 0xFF000000u);
    GR_3D_SetProjectionPerspective(0, 0, 64, 64, 0);
    EXPECT_FALSE(GR_3D_IsOrthographic());
}

TEST_F(Graphics3D, FogFollowsTheKindOfTheLastProjection)
{
    // The device hands back a float state as its raw 32 bits; memcpy reinterprets them without
    // breaking the aliasing rules, where a plain conversion would change the number.
    auto deviceFloat = [](int32_t d3dState) {
        const uint32_t bits = Graphics::GetDeviceRenderState(d3dState);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // A perspective set-up fogs by distance: start and end as given.
    GR_3D_SetProjectionExt(0, 0, -100, 0, 0, 0, 0, 1, 0, 60, 1.0f, 2, 5000);
    GR_SetFog(true, 0xFFFFFF, 100, 1000);
    FlushAll();
    EXPECT_FLOAT_EQ(deviceFloat(36), 100.0f);
    EXPECT_FLOAT_EQ(deviceFloat(37), 1000.0f);
    // The 2-D projection is orthographic again: fractions of its depth range 1..32000.
    GR_SetViewProjection(0, 0, 64, 64, 0);
    EXPECT_TRUE(GR_3D_IsOrthographic());
    // The same fog distances now become fractions: (100 - 1) / (32000 - 1) = 99 / 31999, about
    // 0.0031.
    GR_SetFog(true, 0xFFFFFF, 100, 1000);
    FlushAll();
    EXPECT_FLOAT_EQ(deviceFloat(36), 99.0f / 31999.0f);
    // The fixture's own TearDown does not reset fog, so the test turns it off itself.
    GR_SetFog(false, 0, 0, 0);
}

}  // namespace
