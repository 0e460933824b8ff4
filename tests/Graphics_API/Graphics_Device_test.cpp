// The device: clears limited to the viewport, read-back with clipping, and the targets at scene end.
#include "Graphics_API/GraphicsDeviceFixture.h"

#include "Graphics_API/Graphics_Display.h"
#include "Platform/MemoryManager.h"
#include "Run/Run_Profiler.h"

#include <utility>

using GraphicsDevice = GraphicsDeviceTest;

// GR colours carry red in the low byte, while the pixels read back carry it in bits 16 to 23 under
// the alpha byte. The alpha byte also tells the two areas apart: 0 where the clear wrote, 0xFF
// where the earlier opaque black remains.
TEST_F(GraphicsDevice, ClearCoversOnlyTheViewportAndKeepsAlphaZero)
{
    GR_SetViewport(8, 16, 20, 10);
    GR_DrawClear(0x0000FF);  // red
    const std::vector<uint32_t> screen = ReadScreen();
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            // The far edges are exclusive: 8 + 20 = 28 and 16 + 10 = 26, so column 27 and row 25
            // are the last ones cleared.
            const bool inside = x >= 8 && x < 28 && y >= 16 && y < 26;
            ASSERT_EQ(screen[y * kSize + x], inside ? 0x00FF0000u : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST_F(GraphicsDevice, ClearIgnoresTheColourWriteMask)
{
    GR_SetColourWriteEnable(true, false, false, false);
    // Applies the red-only mask to the device before the clear; otherwise the mask would still be
    // pending and the white result would prove nothing.
    FlushAll();
    GR_DrawClearAlpha(0xFFFFFF, 1.0);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(GraphicsDevice, ReadBackClipsNegativeOriginsAndTheScreenEdge)
{
    GR_DrawRectangle(0, 0, 0, 0, false);  // white pixel at (0, 0)
    FlushAll();
    struct Case {
        int32_t x, y, width, height;
        int32_t expectWidth, expectHeight;
    };
    // A negative origin moves to 0 without shrinking the size, so 10 stays 10 instead of becoming
    // 5. Past the far edges the size is cut: 64 - 60 = 4 columns and 64 - 62 = 2 rows.
    const Case cases[] = {
        {-5, -5, 10, 10, 10, 10},  // reads from (0, 0)
        {60, 62, 10, 10, 4, 2},    // cut at the right and bottom
        {64, 0, 4, 4, 0, 4},       // right of the screen: nothing
    };
    for (const Case& c : cases) {
        int32_t width = c.width;
        int32_t height = c.height;
        // Width and height go in as the requested size and come back as the size actually read, so
        // each case needs fresh copies.
        uint32_t* pixels = Graphics::GrabScreenRect(kSize, kSize, c.x, c.y, &width, &height);
        EXPECT_EQ(width, c.expectWidth) << c.x;
        EXPECT_EQ(height, c.expectHeight) << c.x;
        if (c.expectWidth == 0) {
            EXPECT_EQ(pixels, nullptr);
            continue;
        }
        ASSERT_NE(pixels, nullptr);
        // White followed by black shows that the buffer starts exactly at the screen's corner,
        // where the single pixel was drawn.
        if (c.x < 0) {
            EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
            EXPECT_EQ(pixels[1], 0xFF000000u);
        }
        // The returned buffer belongs to the caller and is released through the engine's
        // allocator.
        MEM_FREE(pixels);
    }
}

TEST_F(GraphicsDevice, GetPixelAnswersEngineColourOrder)
{
    GR_SetColour(0x0000FF);  // red
    GR_DrawRectangle(3, 0, 3, 0, false);
    FlushAll();
    // The same pixel reads as 0xFFFF0000 through the screen read-back; here red is back in the low
    // byte, with full alpha on top.
    EXPECT_EQ(GR_GetPixel(3, 0), 0xFF0000FFu);
    EXPECT_EQ(GR_GetPixel(3, -7), 0xFF0000FFu);  // row 0
    // Past the right or bottom edge the answer is 0, which differs from an opaque black pixel,
    // 0xFF000000.
    EXPECT_EQ(GR_GetPixel(kSize, 0), 0u);
    EXPECT_EQ(GR_GetPixel(0, kSize + 3), 0u);
}

TEST_F(GraphicsDevice, SceneEndBringsTheScreenTargetsBack)
{
    D3DTexture* first = Graphics::CreateTexture(8, 8, 1, 1, 6);
    D3DTexture* second = Graphics::CreateTexture(8, 8, 1, 1, 6);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, first));
    ASSERT_TRUE(Graphics::PushRenderTargets());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, second));
    // Two pushes are left without a pop on purpose: ending the scene must unwind both levels, not
    // just the top one.
    GR_D3D_Finish_Frame(false);
    EXPECT_EQ(GLDevice_GetRenderTarget(0), GLDevice_BackBuffer());
    EXPECT_EQ(Graphics::GetRenderTargetStackDepth(), 0);
    GR_D3D_Start_Frame();
    // Neither texture is a render target any more at this point, so both can be freed.
    Graphics::FreeTexture(first);
    Graphics::FreeTexture(second);
}

// The scene brackets the on-screen profiler's frame: its start opens the "Total" bar, its end
// closes the frame, so the next scene starts a fresh one.
TEST_F(GraphicsDevice, SceneStartAndEndBracketTheProfilerFrame)
{
    ASSERT_GE(Profiler_BarCount(), 1);
    EXPECT_STREQ(Profiler_GetBar(0)->name, "Total");
    Profiler_BeginBar(0xFF0000FF, "Work");
    Profiler_EndBar();
    EXPECT_EQ(Profiler_BarCount(), 2);
    GR_D3D_Finish_Frame(false);
    EXPECT_GE(Profiler_GetBar(0)->end, Profiler_GetBar(0)->start);
    GR_D3D_Start_Frame();
    // Back from two bars to one: "Work" went with the closed frame, and the new scene has opened
    // only its own "Total".
    EXPECT_EQ(Profiler_BarCount(), 1);
    EXPECT_STREQ(Profiler_GetBar(0)->name, "Total");
}

TEST_F(GraphicsDevice, FrameCallsNeedADevice)
{
    EXPECT_TRUE(GR_D3D_Finish_Frame(true));
    EXPECT_GE(g_GraphicsDevice.presentDuration, 0);
    EXPECT_TRUE(GR_D3D_Start_Frame());
    // The back buffer survives a present.
    Graphics::Clear(0xFF00FF00u, 1);
    GR_D3D_Finish_Frame(true);
    // Read between the end of one scene and the start of the next, so nothing drawn by a new scene
    // can affect the result.
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    GR_D3D_Start_Frame();
}

// The window is its owner's, destroyed after the shutdown: an error dialog after it (a compile
// error, say) must not show it through the device.
TEST_F(GraphicsDevice, AfterTheShutdownNoDialogReachesTheWindow)
{
    const uint8_t shown = g_GraphicsDevice.showWindow;
    g_GraphicsDevice.showWindow = 1;  // a window not yet shown
    GR_D3D_Finish_Frame(false);
    GR_Shutdown();
    EXPECT_EQ(g_GraphicsDevice.window, nullptr);
    EXPECT_FALSE(Graphics::ShowPendingWindow());
    Graphics::LeaveFullscreenForDialog();
    // The flag is still set, so neither call took the pending show as done.
    EXPECT_EQ(g_GraphicsDevice.showWindow, 1);
    // The shutdown dropped the device but not the window, so the same window is used to bring the
    // device back for whatever runs next.
    ASSERT_TRUE(GR_D3D_Init(s_window, kSize, kSize, 0));
    GR_D3D_Start_Frame();
    EXPECT_EQ(g_GraphicsDevice.window, s_window);
    g_GraphicsDevice.showWindow = shown;
}

TEST_F(GraphicsDevice, ScreenSizeIsLimitedToTheDesktopEachAxisByItself)
{
    GR_SetScreenSize(1000000, 40);
    int32_t width = 0;
    int32_t height = 0;
    GR_GetBackBufferSize(&width, &height);
    // Only the width is cut to the desktop; the height of 40 fits and must not be scaled along
    // with it.
    EXPECT_EQ(width, Display_GetWidth());
    EXPECT_EQ(height, 40);
    GR_SetScreenSize(kSize, kSize);
}

TEST(GraphicsDisplay, AntialiasingTakesOnlyTheSampleCountsTheDeviceKnows)
{
    const std::pair<int32_t, int32_t> cases[] = {{4, 4}, {3, 0}, {16, 16}, {-2, 0}, {2, 2}};
    for (const auto& [level, samples] : cases) {
        Display_SetAntialiasing(level);
        EXPECT_EQ(g_GraphicsDevice.multisample, samples) << level;
        // The swap effect follows the accepted sample count, not the requested level: level 3
        // gives 0 samples and therefore 3, while level 4 gives 1.
        EXPECT_EQ(g_GraphicsDevice.swapEffect, samples != 0 ? 1 : 3) << level;
    }
    Display_SetAntialiasing(0);
}
