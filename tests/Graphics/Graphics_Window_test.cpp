// The display mapping: the application surface's place in the window, window to room through one
// view or the view under the point (turned and zoomed views, overlapping views, a minimised
// window), room to window, and the window's small state (cursor kinds, colour, size requests).
#include "Graphics/Graphics_Window.h"

#include <gtest/gtest.h>

#include "Graphics_API/Graphics_Device.h"

namespace {

class GraphicsWindowMapping : public ::testing::Test {
protected:
    void SetUp() override { GR_Window_ResetViewMappings(); }
    void TearDown() override { GR_Window_ResetViewMappings(); }

    // Window, back buffer and application surface all w x h, port scales 1.
    static GR_WindowMetrics Plain(int32_t w, int32_t h)
    {
        GR_WindowMetrics m;
        m.clientWidth = m.backWidth = m.surfaceWidth = w;
        m.clientHeight = m.backHeight = m.surfaceHeight = h;
        return m;
    }
};

TEST_F(GraphicsWindowMapping, ApplicationSurfaceIsLetterboxedWhenTheAspectIsKept)
{
    struct Case {
        int32_t backW, backH, surfW, surfH;
        bool keep;
        int32_t rect[4];
    } const cases[] = {
        {1280, 720, 640, 480, true, {160, 0, 1120, 720}},
        {640, 960, 640, 480, true, {0, 240, 640, 720}},
        {1280, 720, 640, 480, false, {0, 0, 1280, 720}},
        {1280, 720, 640, 0, true, {0, 0, 1280, 720}},  // no surface size: nothing to keep
    };
    for (const Case& c : cases) {
        GR_WindowMetrics m;
        m.backWidth = c.backW;
        m.backHeight = c.backH;
        m.surfaceWidth = c.surfW;
        m.surfaceHeight = c.surfH;
        m.keepAspect = c.keep;
        int32_t r[4] = {};
        GR_Window_ApplicationSurfaceRectOf(m, &r[0], &r[1], &r[2], &r[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r[i], c.rect[i]) << c.backW << "x" << c.backH << " keep " << c.keep << " [" << i << "]";
    }
}

TEST_F(GraphicsWindowMapping, PlainViewMapsBothWays)
{
    GR_Window_SetViewMapping(0, 0, 0, 640, 480, 0, 0, 320, 240, 0, -1);
    EXPECT_EQ(GR_Window_ViewMappingsInUse(), 1);
    int32_t x = -1, y = -1;
    ASSERT_TRUE(GR_Window_ViewWindowToRoomOf(Plain(640, 480), 0, 100, 50, &x, &y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 25);
    GR_Window_RoomToWindow(0, 50, 25, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST_F(GraphicsWindowMapping, TurnedAndZoomedViewMapsBothWays)
{
    // View 100, 100, 32 x 32 shown twice as large and turned a quarter.
    GR_Window_SetViewMapping(0, 0, 0, 64, 64, 100, 100, 32, 32, 90, -1);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(GR_Window_ViewWindowToRoomOf(Plain(64, 64), 0, 48, 8, &x, &y));
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 124);
    GR_Window_RoomToWindow(0, 128, 124, &x, &y);
    EXPECT_EQ(x, 48);
    EXPECT_EQ(y, 8);
    // The centre stays where it is.
    ASSERT_TRUE(GR_Window_ViewWindowToRoomOf(Plain(64, 64), 0, 32, 32, &x, &y));
    EXPECT_EQ(x, 116);
    EXPECT_EQ(y, 116);
}

TEST_F(GraphicsWindowMapping, HigherViewWinsWhereViewsOverlap)
{
    GR_Window_SetViewMapping(0, 0, 0, 640, 480, 0, 0, 640, 480, 0, -1);
    GR_Window_SetViewMapping(3, 0, 0, 320, 240, 1000, 1000, 320, 240, 0, -1);
    int32_t x = 0, y = 0;
    GR_Window_WindowToRoomViewsOf(Plain(640, 480), 10, 20, &x, &y);
    EXPECT_EQ(x, 1010);
    EXPECT_EQ(y, 1020);
    // Outside view 3's port the point maps outside its view: view 0 takes it.
    GR_Window_WindowToRoomViewsOf(Plain(640, 480), 400, 300, &x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    GR_Window_ClearViewMapping(3);
    GR_Window_ClearViewMapping(3);
    EXPECT_EQ(GR_Window_ViewMappingsInUse(), 1);
}

TEST_F(GraphicsWindowMapping, UnusableMappingsAndAMinimisedWindowLeaveTheOutputs)
{
    GR_Window_SetViewMapping(0, 0, 0, 640, 480, 0, 0, 320, 240, 0, -1);
    GR_Window_SetViewMapping(1, 0, 0, 0, 480, 0, 0, 320, 240, 0, -1);     // no port width
    GR_Window_SetViewMapping(32, 0, 0, 640, 480, 0, 0, 320, 240, 0, -1);  // ignored
    int32_t x = 7, y = 9;
    EXPECT_FALSE(GR_Window_ViewWindowToRoomOf(Plain(640, 480), 1, 100, 50, &x, &y));
    EXPECT_FALSE(GR_Window_ViewWindowToRoomOf(Plain(640, 480), 2, 100, 50, &x, &y));
    EXPECT_FALSE(GR_Window_ViewWindowToRoomOf(Plain(640, 480), 32, 100, 50, &x, &y));
    GR_WindowMetrics minimised = Plain(640, 480);
    minimised.clientWidth = minimised.clientHeight = 0;
    EXPECT_FALSE(GR_Window_ViewWindowToRoomOf(minimised, 0, 100, 50, &x, &y));
    GR_Window_WindowToRoomViewsOf(minimised, 100, 50, &x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);

    // Without mappings: the plain room scaling, and nothing for a minimised window.
    GR_Window_ResetViewMappings();
    minimised.hasRoom = true;
    minimised.roomWidth = 320;
    minimised.roomHeight = 240;
    GR_Window_WindowToRoomViewsOf(minimised, 100, 50, &x, &y);
    EXPECT_EQ(x, 7);
    GR_WindowMetrics room = Plain(640, 480);
    room.hasRoom = true;
    room.roomWidth = 320;
    room.roomHeight = 240;
    GR_Window_WindowToRoomViewsOf(room, 101, 51, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 25);

    GR_Window_RoomToWindow(5, 12.6f, 3.2f, &x, &y);  // unused: the rounded room point
    EXPECT_EQ(x, 13);
    EXPECT_EQ(y, 3);
}

TEST(GraphicsWindowState, CursorColourAndSize)
{
    GR_Window_SetCursor(5);
    EXPECT_EQ(GR_Window_GetCursor(), 5);
    GR_Window_SetCursor(0);
    GR_Window_SetColour(0xAB123456);
    EXPECT_EQ(GR_Window_GetColour(), 0x123456u);

    const uint8_t request = GR_DisplayResetRequest;
    const int32_t pendingWidth = g_GraphicsDevice.pendingWidth;
    const int32_t pendingHeight = g_GraphicsDevice.pendingHeight;
    const uint8_t fullscreen = g_GraphicsDevice.fullscreen;
    GR_Window_SetFullscreen(true);
    GR_DisplayResetRequest = 0;
    GR_Window_SetSize(300, 200);  // ignored in full screen
    EXPECT_EQ(GR_DisplayResetRequest, 0);
    EXPECT_EQ(g_GraphicsDevice.pendingWidth, pendingWidth);
    GR_Window_SetFullscreen(false);
    GR_Window_SetSize(300, 200);
    int32_t w = 0, h = 0;
    GR_Window_GetWantedSize(&w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(GR_DisplayResetRequest, 1);
    g_GraphicsDevice.pendingWidth = pendingWidth;
    g_GraphicsDevice.pendingHeight = pendingHeight;
    g_GraphicsDevice.fullscreen = fullscreen;
    g_GraphicsDevice.restoreWidth = g_GraphicsDevice.restoreHeight = -1;
    GR_DisplayResetRequest = request;
}

}  // namespace
