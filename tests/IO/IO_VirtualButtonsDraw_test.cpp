// Shown virtual buttons are drawn as white rectangles in window coordinates over the frame; hidden
// ones are not.
#include "Graphics_API/GraphicsDeviceFixture.h"
#include "IO/IO_Main.h"
#include "IO/IO_VirtualButtons.h"
#include "Room/Room_Draw.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// Lends the device fixture's window to the button code, and puts the shared room settings back
// afterwards because a test changes the GUI size.
class VirtualButtonsDraw : public GraphicsDeviceTest {
protected:
    void SetUp() override
    {
        GraphicsDeviceTest::SetUp();
        // A skip in the base does not end this method by itself. TearDown makes the same check, so
        // it undoes only what was set up.
        if (IsSkipped())
            return;
        IO_AllocVirtualButtons();
        GR_Window_SetMainWindow(s_window);
        m_gui = g_RoomDraw;
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            g_RoomDraw = m_gui;
            GR_Window_SetMainWindow(nullptr);
            IO_FreeVirtualButtons();
        }
        GraphicsDeviceTest::TearDown();
    }
    static void Place(int16_t flags, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        VirtualButton* b = IO_FindFreeVirtualButton();
        ASSERT_NE(b, nullptr);
        // Bit 1 marks the button as in use and bit 2 as shown, so 3 is drawn and 1 is not.
        b->flags = flags;
        b->x = x, b->y = y, b->width = w, b->height = h, b->right = x + w, b->bottom = y + h;
    }
    RoomDrawSettings m_gui;
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

TEST_F(VirtualButtonsDraw, ShownButtonsAreDrawnInWindowCoordinates)
{
    Place(3, 8, 8, 16, 16);    // in use and shown
    Place(1, 40, 40, 16, 16);  // in use, hidden
    IO_DrawVirtualButtons();
    FlushAll();
    // The shown button spans 8 to 24 on both axes, so 22 lies inside and 26 outside.
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(22, 22), kWhite);
    EXPECT_EQ(Pixel(26, 10), kBlack);
    EXPECT_EQ(Pixel(45, 45), kBlack);
}

TEST_F(VirtualButtonsDraw, GuiCoordinatesAreScaledToTheWindow)
{
    g_RoomDraw.guiWidth = 32;  // half the window: every GUI unit is two pixels
    g_RoomDraw.guiHeight = 32;
    // Scaled by two, the button covers window pixels 8 to 24. Unscaled it would cover 4 to 12,
    // painting (6, 6) and missing (22, 22).
    Place(3, 4, 4, 8, 8);
    IO_DrawVirtualButtons();
    FlushAll();
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(22, 22), kWhite);
    EXPECT_EQ(Pixel(6, 6), kBlack);
    EXPECT_EQ(Pixel(26, 26), kBlack);
}

}  // namespace
