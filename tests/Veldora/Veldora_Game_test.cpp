// veldora started in-process: the first room and its intro.
#include "Veldora/VeldoraGame.h"

namespace {

TEST_F(VeldoraGameTest, StartsInTheIntroRoomWithOneIntro)
{
    EXPECT_NE(m_output.find("IFF wad found"), std::string::npos) << m_output;
    EXPECT_EQ(VRoom::introroom, 0);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::introroom);
    EXPECT_EQ(InstancesOf(VObject::obj_intro).size(), 1u);

    VeldoraInput press;
    press.keysDown = {'W'};
    press.mouse = std::make_pair(320, 180);
    press.leftButton = true;
    Step(press);
    VeldoraInput release;
    release.keysUp = {'W'};
    release.leftButton = false;
    Step(release);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::introroom);
    EXPECT_EQ(InstancesOf(VObject::obj_intro).size(), 1u);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(BackBuffer(&width, &height).size(), 640u * 360u);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
}

}  // namespace
