// The room and game actions in a packed game: the requests they make (the pending room, no
// transition, the reports before the first and after the last room), the questions on the room
// order, and the entry points of compiled scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/Function_Action.h"
#include "Function/Function_ActionGame.h"
#include "Function/RoomRequestTestSupport.h"
#include "Room/Room_Main.h"

namespace {

class ActionRoomTest : public RoomRequestTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        // The table is shared between tests, so the actions are added only if an earlier test has
        // not done so.
        if (!Code_Function_Find("action_sound", &id))
            InitActionFunctions();
        RoomRequestTest::SetUp();
    }
};

TEST_F(ActionRoomTest, RoomActionsRequestRoomsWithoutTransitions)
{
    StartGame(false);
    const int32_t first = Run_CurrentRoomIndex();
    // The case for the previous room below needs the game to stand in its first room.
    ASSERT_EQ(first, Room_First());
    const int32_t next = Room_Next(first);
    std::vector<RequestCase> cases;
    // The room number is rounded, so next + 0.4 still means next. The second number, 5, does not
    // change which room is requested.
    cases.push_back({"action_another_room", {R(next + 0.4), R(5)}, next, nullptr});
    // An unknown room is reported, and the request becomes the end of the run, just as for a step
    // before the first room.
    cases.push_back(
        {"action_another_room", {R(99), R(0)}, ROOM_END_RUN, "action_another_room: Unexisting room number: 99"});
    cases.push_back({"action_current_room", {R(3)}, first, nullptr});
    cases.push_back({"action_previous_room", {R(0)}, ROOM_END_RUN, "Moving to previous room before the first room."});
    cases.push_back({"action_next_room", {R(1)}, next, nullptr});
    cases.push_back({"action_end_game", {}, ROOM_END_GAME, nullptr});
    cases.push_back({"action_restart_game", {}, ROOM_RESTART_GAME, nullptr});
    CheckRequests(cases);

    // The entry points of compiled scripts make the same requests.
    const std::vector<std::pair<void (*)(), int32_t>> entries = {
        {Fast_ActionNextRoom, next}, {Fast_ActionEndGame, ROOM_END_GAME}, {Fast_ActionRestartGame, ROOM_RESTART_GAME}};
    for (const auto& [entry, pending] : entries) {
        // Cleared before each entry, so that one which requests nothing cannot pass on the value
        // left by the entry before it.
        g_Run.pendingRoom = ROOM_NONE;
        entry();
        EXPECT_EQ(g_Run.pendingRoom, pending);
    }
    // The last request is a restart. It is withdrawn so that nothing acts on it after the test.
    g_Run.pendingRoom = ROOM_NONE;
    Error_ResetState();
}

TEST_F(ActionRoomTest, RoomOrderQuestionsFollowTheCurrentRoom)
{
    StartGame(false);
    Frame();
    ASSERT_EQ(Run_CurrentRoomIndex(), Room_First());
    // With a single room both questions would answer 0 and the test would show nothing.
    ASSERT_NE(Room_First(), Room_Last());
    EXPECT_EQ(Call("action_if_previous_room"), 0);
    EXPECT_EQ(Call("action_if_next_room"), 1);

    Call("action_another_room", {R(Room_Last()), R(0)});
    // The action only leaves a request; the room changes when the frame carries it out.
    Frame();
    ASSERT_EQ(Run_CurrentRoomIndex(), Room_Last());
    EXPECT_EQ(Call("action_if_previous_room"), 1);
    EXPECT_EQ(Call("action_if_next_room"), 0);
    Call("action_next_room", {R(0)});
    // No frame is run here, because it would carry out the end of the run. The request is read,
    // then withdrawn below, so that the end-game action is tested on its own.
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
    EXPECT_NE(std::string(Error_GetLastShown()).find("Moving to next room after the last room."), std::string::npos);
    Error_ResetState();
    g_Run.pendingRoom = ROOM_NONE;

    Call("action_end_game");
    Frame();
    EXPECT_EQ(g_Run.runFlag, 0);
}

}  // namespace
