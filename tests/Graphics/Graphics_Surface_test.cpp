// Surfaces on the offscreen device: ids, re-creation failure, the target stack with its limit and
// failure paths, freeing a surface a saved level still holds, and drawing into a surface and then
// onto the screen.
#include "Graphics/Graphics_Surface.h"

#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "Platform/MemoryManager.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

class GraphicsSurface : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        Error_ResetState();
        m_showErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
    }
    void TearDown() override
    {
        g_Options.showErrors = m_showErrors;
        GR_Surface_FreeAll();
        GR_ApplicationSurface = GR_ApplicationSurfaceState{};
        Error_ResetState();
        GraphicsDeviceTest::TearDown();
    }

    // A 16 x 16 surface, blue with its left half green, drawn with the screen the target again.
    static int32_t HalfGreenSurface()
    {
        const int32_t id = GR_Surface_Create(16, 16, -1);
        EXPECT_TRUE(GR_Surface_SetTarget(id));
        GR_DrawClearAlpha(0xFF0000, 1.0);  // blue
        GR_SetColour(0x00FF00);
        GR_DrawRectangle(0, 0, 7, 15, false);  // left half green
        EXPECT_TRUE(GR_Surface_ResetTarget());
        return id;
    }

    uint8_t m_showErrors = 0;
};

TEST_F(GraphicsSurface, IdsOnlyGrowAndFailedRecreationRemovesTheSurface)
{
    const int32_t a = GR_Surface_Create(8, 8, -1);
    ASSERT_GE(a, 0);
    EXPECT_EQ(GR_Surface_Create(8, 8, -1), a + 1);
    EXPECT_EQ(GR_Surface_Create(8, 8, -1), a + 2);
    EXPECT_TRUE(GR_Surface_Free(a + 1, false));
    EXPECT_EQ(GR_Surface_Create(4, 4, -1), a + 3);  // the freed id is not given out again
    EXPECT_FALSE(GR_Surface_Exists(a + 1));
    EXPECT_EQ(GR_Surface_GetWidth(a + 1), -1);
    EXPECT_FALSE(GR_Surface_Free(a + 1, false));

    // Re-created under its id with a size the device refuses: the record goes.
    EXPECT_EQ(GR_Surface_Create(0, 8, a), -1);
    EXPECT_FALSE(GR_Surface_Exists(a));
    EXPECT_EQ(GR_Surface_Create(8, 8, a), -1);  // an id without a record is not re-created

    EXPECT_TRUE(GR_Surface_Resize(a + 2, 16, 4));
    EXPECT_EQ(GR_Surface_GetWidth(a + 2), 16);
    EXPECT_EQ(GR_Surface_GetHeight(a + 2), 4);
    EXPECT_FALSE(GR_Surface_Resize(a + 1, 16, 4));
}

// Past INT32_MAX the ids start at 0 again, passing over those in use: an id is never negative and
// never that of a live surface.
TEST_F(GraphicsSurface, IdsPastTheLastStartAgainAtZeroPassingOverThoseInUse)
{
    const int32_t saved = GR_Surface_GetNextId();
    GR_Surface_SetNextId(0);
    ASSERT_EQ(GR_Surface_Create(8, 8, -1), 0);
    GR_Surface_SetNextId(INT32_MAX - 1);
    EXPECT_EQ(GR_Surface_Create(8, 8, -1), INT32_MAX - 1);
    EXPECT_EQ(GR_Surface_Create(4, 8, -1), INT32_MAX);
    EXPECT_EQ(GR_Surface_Create(2, 8, -1), 1);
    EXPECT_EQ(GR_Surface_GetWidth(INT32_MAX), 4);
    EXPECT_EQ(GR_Surface_GetWidth(1), 2);
    EXPECT_EQ(GR_Surface_GetWidth(0), 8);
    EXPECT_TRUE(GR_Surface_Free(INT32_MAX, false));
    EXPECT_EQ(GR_Surface_Create(8, 8, -1), 2);
    GR_Surface_SetNextId(saved);
}

TEST_F(GraphicsSurface, ApplicationSurfaceKeepsItsSizeAndScriptsCannotFreeIt)
{
    const int32_t id = GR_Surface_Create(8, 8, -1);
    GR_ApplicationSurface.id = id;
    EXPECT_TRUE(GR_Surface_Resize(id, 20, 10));
    EXPECT_EQ(GR_ApplicationSurface.width, 20);
    EXPECT_EQ(GR_ApplicationSurface.height, 10);
    EXPECT_FALSE(GR_Surface_Resize(id, 0, 10));  // the device refuses: no surface, size 1 x 1
    EXPECT_EQ(GR_ApplicationSurface.width, 1);
    EXPECT_EQ(GR_ApplicationSurface.height, 1);

    const int32_t other = GR_Surface_Create(8, 8, -1);
    GR_ApplicationSurface.id = other;
    EXPECT_FALSE(GR_Surface_Free(other, false));
    EXPECT_TRUE(GR_Surface_Exists(other));
    EXPECT_TRUE(GR_Surface_Free(other, true));
}

// The end of a game frees what it made, the one bound as a target too, and keeps the
// application surface; ids given out afterwards are new ones.
TEST_F(GraphicsSurface, FreeingTheGameSurfacesKeepsTheApplicationSurface)
{
    const int32_t made = GR_Surface_Create(8, 8, -1);
    const int32_t application = GR_Surface_Create(16, 16, -1);
    const int32_t bound = GR_Surface_Create(4, 4, -1);
    GR_ApplicationSurface.id = application;
    ASSERT_TRUE(GR_Surface_SetTarget(bound));
    const int32_t slot = GR_Surface_Find(made)->slot;

    GR_Surface_FreeGameSurfaces();
    EXPECT_FALSE(GR_Surface_Exists(made));
    EXPECT_FALSE(GR_Surface_Exists(bound));
    EXPECT_EQ(GR_Texture_GetSlot(slot), nullptr);  // its render target went with it
    EXPECT_EQ(GR_Surface_GetTarget(0), -1);
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
    ASSERT_TRUE(GR_Surface_Exists(application));
    EXPECT_EQ(GR_Surface_Find(application)->width, 16);
    EXPECT_NE(GR_Surface_GetDeviceTexture(application), nullptr);
    EXPECT_EQ(GR_Surface_Create(8, 8, -1), bound + 1);
}

TEST_F(GraphicsSurface, NinthNestedTargetIsRefusedAndEightResetsBringTheScreenBack)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 9; ++i)
        ids.push_back(GR_Surface_Create(8, 8, -1));
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_TRUE(GR_Surface_SetTarget(ids[i])) << i;
    EXPECT_EQ(GR_Surface_GetTarget(0), ids[7]);
    EXPECT_FALSE(GR_Surface_SetTarget(ids[8]));
    ASSERT_NE(Error_GetLastShown(), nullptr);
    EXPECT_STREQ(Error_GetLastShown(), kSurfaceStackFullError);
    EXPECT_EQ(GR_Surface_GetTarget(0), ids[7]);  // the current target stays
    EXPECT_EQ(GR_SurfaceStackDepth, 8);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_TRUE(GR_Surface_ResetTarget()) << i;
    EXPECT_FALSE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetTarget(0), -1);
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
    EXPECT_EQ(g_GraphicsDevice.viewport[2], kSize);  // the screen's viewport is back
}

TEST_F(GraphicsSurface, SettingTheCurrentTargetAgainPushesNothing)
{
    const int32_t id = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(id));
    EXPECT_TRUE(GR_Surface_SetTarget(id));
    EXPECT_EQ(GR_SurfaceStackDepth, 1);
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
    EXPECT_FALSE(GR_Surface_ResetTarget());
}

TEST_F(GraphicsSurface, RefusedTargetsChangeNothing)
{
    const int32_t id = GR_Surface_Create(8, 8, -1);
    EXPECT_FALSE(GR_Surface_SetTargetExt(4, id));
    EXPECT_FALSE(GR_Surface_SetTargetExt(-1, id));
    EXPECT_FALSE(GR_Surface_SetTarget(id + 100));
    EXPECT_EQ(GR_SurfaceStackDepth, 0);
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
}

TEST_F(GraphicsSurface, TargetTheDeviceRefusesLeavesBothStacksAsTheyWere)
{
    const int32_t id = GR_Surface_Create(8, 8, -1);
    SurfaceRecord* record = GR_Surface_Find(id);
    ASSERT_NE(record, nullptr);
    // A texture without a drawing surface: the device refuses to bind it after the push.
    GLSurface* surface = record->texture->surface;
    record->texture->surface = nullptr;
    EXPECT_FALSE(GR_Surface_SetTarget(id));
    record->texture->surface = surface;
    EXPECT_EQ(GR_SurfaceStackDepth, 0);
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
    EXPECT_EQ(GR_Surface_GetTarget(0), -1);
    EXPECT_TRUE(GR_Surface_SetTarget(id));
    EXPECT_TRUE(GR_Surface_ResetTarget());
}

TEST_F(GraphicsSurface, FreeingASurfaceASavedLevelHoldsKeepsResetsSafe)
{
    const int32_t a = GR_Surface_Create(8, 8, -1);
    const int32_t b = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(GR_Surface_SetTarget(a));
    ASSERT_TRUE(GR_Surface_SetTarget(b));
    EXPECT_TRUE(GR_Surface_Free(a, false));  // held only by b's saved level
    EXPECT_EQ(GR_SurfaceStackDepth, 2);
    EXPECT_TRUE(GR_Surface_ResetTarget());  // rebinds a's target, kept alive by the device
    GR_DrawClearAlpha(0x00FF00, 1.0);
    EXPECT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());

    // Freeing the current target resets it first.
    ASSERT_TRUE(GR_Surface_SetTarget(b));
    EXPECT_TRUE(GR_Surface_Free(b, false));
    EXPECT_EQ(GR_SurfaceStackDepth, 0);
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
}

TEST_F(GraphicsSurface, SurfaceDrawnIntoThenOntoTheScreen)
{
    const int32_t id = HalfGreenSurface();
    ASSERT_FALSE(HasFailure());

    GR_Surface_Draw(id, 0, 0);
    GR_Surface_DrawStretched(id, 32, 32, 32, 32, 0xFFFFFF, 1.0f);
    GR_Surface_DrawExt(id, 32, 16, 1, 1, 90, 0x0000FF, 1.0f);  // turned a quarter anticlockwise, tinted red
    FlushAll();
    EXPECT_EQ(Pixel(2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(12, 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(20, 20), 0xFF000000u);  // outside every copy
    EXPECT_EQ(Pixel(34, 60) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(60, 60) & 0xFFFFFF, 0x0000FFu);
    // The turned copy covers x 32..48, y 0..16; its left half (green, tinted to black) is at the bottom.
    EXPECT_EQ(Pixel(40, 13) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(Pixel(40, 3) & 0xFFFFFF, 0x000000u);

    uint32_t* pixels = GR_Surface_GrabRect(id, 6, 0, 4, 1);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels[3] & 0xFFFFFF, 0x0000FFu);
    MEM_FREE(pixels);
    EXPECT_EQ(GR_Surface_GrabRect(id + 50, 0, 0, 4, 4), nullptr);
}

TEST_F(GraphicsSurface, TiledSurfaceRepeatsOverTheArea)
{
    const int32_t id = HalfGreenSurface();
    ASSERT_FALSE(HasFailure());
    GR_Surface_DrawTiled(id, 0, 0, 1, 1, true, false, 0, 0, kSize, kSize, 0xFFFFFF, 1.0f);
    FlushAll();
    EXPECT_EQ(Pixel(50, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(60, 4) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(50, 20), 0xFF000000u);  // not tiled downwards
}

TEST_F(GraphicsSurface, StretchedToNoSizeOrUnknownDrawsNothing)
{
    const int32_t id = GR_Surface_Create(8, 8, -1);
    EXPECT_EQ(DrawCallsOf([&] { GR_Surface_DrawStretched(id, 0, 0, 10, 0, 0xFFFFFF, 1.0f); }), 0u);
    EXPECT_EQ(DrawCallsOf([&] { GR_Surface_Draw(id + 7, 0, 0); }), 0u);
    EXPECT_EQ(DrawCallsOf([&] { GR_Surface_DrawPart(id, 0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFF, 1.0f); }), 1u);
}

}  // namespace
