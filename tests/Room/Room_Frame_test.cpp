// The frame loop drives the room's backgrounds and views: every step the backgrounds scroll by
// their speed, and before drawing the views follow their instances.
#include <gtest/gtest.h>

#include "Run/RunTestSupport.h"

namespace {

TEST_F(PackedGameTest, EachStepScrollsBackgroundsAndMovesFollowingViews)
{
    StartGame(false);
    CGameRoom* room = Run_CurrentRoom();
    ASSERT_NE(room, nullptr);
    const CGameInstance* followed = room->instances.active.first;
    ASSERT_NE(followed, nullptr);
    room->backgrounds[2].hspeed = 3;
    room->backgrounds[2].vspeed = -0.5f;
    room->viewsEnabled = 1;
    room->width = room->height = 100000;
    RoomView& view = room->views[0];
    view = RoomView{};
    view.visible = 1;
    view.viewX = view.viewY = 50000;
    view.hspeed = view.vspeed = 7;
    view.object = followed->i_id;
    const int32_t startX = view.viewX;

    Frame();
    Frame();
    EXPECT_FLOAT_EQ(room->backgrounds[2].x, 6);
    EXPECT_FLOAT_EQ(room->backgrounds[2].y, -1);
    EXPECT_EQ(view.viewX, startX - 14);  // toward the instance at the speed limit, once a frame
    EXPECT_EQ(view.viewY, startX - 14);
}

}  // namespace
