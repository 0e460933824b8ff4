// veldora started in-process: the first room and its intro.
#include "Veldora/VeldoraGame.h"

namespace {

TEST_F(VeldoraGameTest, StartsInTheIntroRoomWithOneIntro)
{
    EXPECT_NE(m_output.find("IFF wad found"), std::string::npos) << m_output;
    EXPECT_EQ(VRoom::introroom, 0);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::introroom);
    EXPECT_EQ(InstancesOf(VObject::obj_intro).size(), 1u);

    Steps(2);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::introroom);
    EXPECT_EQ(InstancesOf(VObject::obj_intro).size(), 1u);
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> screen = BackBuffer(&width, &height);
    ASSERT_EQ(screen.size(), 640u * 360u);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    // The room's colour (black) fills the screen; the intro's text lies below its top rows.
    EXPECT_EQ(screen[0] & 0xFFFFFFu, 0u);
    EXPECT_EQ(screen[639] & 0xFFFFFFu, 0u);
}

// What a step feeds is what the game reads in that step: a key or button goes down (pressed in
// that step only), the mouse moves, and the next step's release is seen as such.
TEST_F(VeldoraGameTest, EachStepFeedsItsInputToTheGame)
{
    VeldoraInput press;
    press.keysDown = {'W', '1'};
    press.mouse = std::make_pair(400, 200);
    press.leftButton = true;
    Step(press);
    EXPECT_TRUE(IO_KeyDown('W'));
    EXPECT_TRUE(IO_KeyPressed('W'));
    EXPECT_TRUE(IO_KeyPressed('1'));
    EXPECT_EQ(g_IOLive.windowMouseX, 400);
    EXPECT_EQ(g_IOLive.windowMouseY, 200);
    EXPECT_EQ(g_IOLive.buttonDown[0][0], 1);
    EXPECT_EQ(g_IOLive.buttonPressed[0][0], 1);

    Step();
    EXPECT_TRUE(IO_KeyDown('W'));
    EXPECT_FALSE(IO_KeyPressed('W'));

    VeldoraInput release;
    release.keysUp = {'W', '1'};
    release.leftButton = false;
    Step(release);
    EXPECT_FALSE(IO_KeyDown('W'));
    EXPECT_TRUE(IO_KeyReleased('W'));
    EXPECT_EQ(g_IOLive.buttonDown[0][0], 0);
    EXPECT_EQ(g_IOLive.buttonReleased[0][0], 1);
}

}  // namespace
