// Virtual buttons as input: touches press, hold and release their keys and mouse buttons, and the
// options file declares buttons.
#include "Base/IniFile.h"
#include "Code/Code_Constant.h"
#include "IO/IOTestSupport.h"

namespace {

class IOVirtualButtonTest : public IOTest {
protected:
    // A button in use over (x, y) to (x + 20, y + 20) with a key or a mouse button.
    static VirtualButton* AddButton(int32_t slot, int32_t x, int32_t y, int32_t key, int32_t mouse)
    {
        VirtualButton* b = IO_GetVirtualButtons() + slot;
        b->x = x;
        b->y = y;
        b->width = b->height = 20;
        b->right = x + 20;
        b->bottom = y + 20;
        b->key = key;
        b->mouseButton = mouse;
        b->flags = 1;
        return b;
    }
    static void Touch(int32_t slot, int32_t x, int32_t y)
    {
        g_IOPointerEvents[slot].state = -1;
        g_IOPointerEvents[slot].x = x;
        g_IOPointerEvents[slot].y = y;
    }
};

TEST_F(IOVirtualButtonTest, TouchPressesInItsFirstStepHoldsThenReleases)
{
    ASSERT_EQ(IO_GetVirtualButtonCount(), IO_VIRTUAL_BUTTON_COUNT);
    AddButton(0, 10, 10, 'V', 0);
    AddButton(1, 100, 10, 0, 2);
    for (int step = 0; step < 2; ++step) {
        Touch(0, 15, 29);
        Touch(5, 119, 10);
        Step();
        EXPECT_EQ(g_IOPointerEvents[0].state, 0);
        EXPECT_EQ(IO_KeyPressed('V'), step == 0) << step;
        EXPECT_EQ(IO_KeyDown('V'), step == 1) << step;
        EXPECT_EQ(IO_MouseButtonPressed(2, 0), step == 0) << step;
        EXPECT_EQ(IO_MouseButtonDown(2, 0), step == 1) << step;
    }
    Step();
    EXPECT_TRUE(IO_KeyReleased('V'));
    EXPECT_FALSE(IO_KeyDown('V'));
    EXPECT_TRUE(IO_MouseButtonReleased(2, 0));
    Step();
    EXPECT_FALSE(IO_KeyReleased('V'));
}

TEST_F(IOVirtualButtonTest, TouchesOutsideFreeButtonsAndLateSlotsDoNothing)
{
    AddButton(0, 10, 10, 'A', 0);
    AddButton(32, 10, 10, 'B', 0);  // slots from 32 on never react
    VirtualButton* unused = AddButton(2, 10, 10, 'C', 0);
    unused->flags = 0;
    AddButton(3, 10, 10, 0x20AC, 0);  // a key beyond the key table (from a typed character)
    AddButton(4, 10, 10, 0, 7);       // no such mouse button
    Touch(0, 30, 15);                 // the right edge is outside
    Step();
    EXPECT_FALSE(IO_KeyPressed('A'));
    Touch(0, 12, 12);
    Step();
    EXPECT_TRUE(IO_KeyPressed('A'));
    EXPECT_FALSE(IO_KeyPressed('B'));
    EXPECT_FALSE(IO_KeyPressed('C'));
}

TEST_F(IOVirtualButtonTest, RealKeysStayWhileAButtonIsNotTouched)
{
    AddButton(0, 10, 10, 'R', 0);
    IO_OnKeyDown('R', false);
    Step();
    Step();
    EXPECT_TRUE(IO_KeyDown('R'));
}

TEST_F(IOVirtualButtonTest, OptionsFileDeclaresButtons)
{
    Code_Constant_Init();
    IniFile ini;
    ASSERT_TRUE(ini.OpenFromString("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=5\nTEXTURE=pad.png\n"
                                   "[IO_BUTTON_0]\nX=1\nY=2\nW=30\nH=40\nU=5\nV=6\nKEY=VK_LEFT\n"
                                   "[IO_BUTTON_1]\nKEY=q\n"
                                   "[IO_BUTTON_2]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n"
                                   "[IO_BUTTON_3]\nKEY=VK_NOSUCHKEY\nBUTTON=2\n"
                                   "[IO_BUTTON_4]\nKEY=\" x\"\n"));
    IO_ReadVirtualButtons(&ini);
    const VirtualButton* b = IO_GetVirtualButtons();
    EXPECT_EQ(b[0].flags, 1);
    EXPECT_EQ(b[0].right, 31);
    EXPECT_EQ(b[0].bottom, 42);
    EXPECT_EQ(b[0].u, 5);
    EXPECT_EQ(b[0].v, 6);
    EXPECT_EQ(b[0].key, 37);
    EXPECT_EQ(b[1].key, 'q');
    EXPECT_EQ(b[2].key, 0);
    EXPECT_EQ(b[2].mouseButton, 2);
    EXPECT_EQ(b[3].key, 0);
    EXPECT_EQ(b[3].mouseButton, 0);
    EXPECT_EQ(b[4].key, 0);
    EXPECT_EQ(b[4].flags, 1);
    EXPECT_EQ(b[5].flags, 0);
    Code_Constant_Free();
}

TEST_F(IOVirtualButtonTest, MoreDeclaredButtonsThanRecordsFillTheTableOnly)
{
    IniFile ini;
    ASSERT_TRUE(ini.OpenFromString("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2000000000\n"));
    IO_ReadVirtualButtons(&ini);
    EXPECT_EQ(IO_FindFreeVirtualButton(), nullptr);
    IO_ReadVirtualButtons(nullptr);
}

}  // namespace

namespace {

// Without touch input the mouse's left button is the touch: held inside a button it presses the
// button's key in its first step and holds it after; outside, or with another mouse button, it
// does nothing.
TEST_F(IOVirtualButtonTest, LeftMouseButtonHeldInsideAButtonTouchesIt)
{
    AddButton(0, 10, 10, 'V', 0);
    const struct {
        int x, y, button;
        bool down;
        bool pressed, held, released;
    } steps[] = {
        {15, 15, 1, true, true, false, false},  {29, 29, 1, true, false, true, false},
        {30, 15, 1, true, false, false, true},  {15, 15, 1, false, false, false, false},
        {15, 15, 2, true, false, false, false}, {15, 15, 2, false, false, false, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        IO_OnMouseMove(steps[i].x, steps[i].y);
        IO_OnMouseButton(steps[i].button, steps[i].down);
        Step();
        EXPECT_EQ(IO_KeyPressed('V'), steps[i].pressed);
        EXPECT_EQ(IO_KeyDown('V'), steps[i].held);
        EXPECT_EQ(IO_KeyReleased('V'), steps[i].released);
    }
}

}  // namespace
