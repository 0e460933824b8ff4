// The room and game builtins of the "Game.." family in a packed game: the requests through the
// builtin table (a table of calls, the pending room and the report), the room order queries, and
// a room_goto made during a step that takes effect at the end of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Code_Error.h"
#include "Base/Base_CommandLineOptions.h"
#include "Function/FunctionTestSupport.h"
#include "Function/RoomRequestTestSupport.h"
#include "Run/RunTestSupport.h"
#include "Function/Function_DataInterface.h"

namespace {

class GameRoomTest : public RoomRequestTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("room_goto", &id))
            InitGameFunctions();
        RoomRequestTest::SetUp();
    }
};

TEST_F(GameRoomTest, RequestsSetThePendingRoomAndBadOnesEndTheRun)
{
    StartGame(false);
    const int32_t first = Run_CurrentRoomIndex();
    ASSERT_EQ(first, Room_First());
    const int32_t next = Room_Next(first);
    std::vector<RequestCase> cases;
    cases.push_back({"room_goto", {R(next + 0.4)}, next, nullptr});
    cases.push_back({"room_goto", {R(99)}, ROOM_END_RUN, "room_goto: Unexisting room number: 99"});
    // The number as given, not as it was squeezed into an integer.
    cases.push_back({"room_goto", {R(1e10)}, ROOM_END_RUN, "room_goto: Unexisting room number: 10000000000"});
    cases.push_back({"room_goto", {}, ROOM_NONE, "Illegal argument count"});
    cases.push_back({"room_goto_previous", {}, ROOM_END_RUN, "Moving to previous room before the first room."});
    cases.push_back({"room_goto_next", {}, next, nullptr});
    cases.push_back({"room_restart", {}, first, nullptr});
    cases.push_back({"game_end", {}, ROOM_END_GAME, nullptr});
    cases.push_back({"game_restart", {}, ROOM_RESTART_GAME, nullptr});
    cases.push_back({"game_end", {R(1)}, ROOM_NONE, "Illegal argument count"});
    CheckRequests(cases);

    // A text argument is the fatal type error (caught while evaluating) and requests nothing.
    Call("room_goto", {S("1")});
    EXPECT_TRUE(g_WatchError);
    EXPECT_EQ(g_Run.pendingRoom, ROOM_NONE);

    // The room order queries: -1 before the first, after the last and for missing rooms.
    EXPECT_EQ(Call("room_previous", {R(first)}), -1);
    EXPECT_EQ(Call("room_next", {R(first)}), next);
    EXPECT_EQ(Call("room_previous", {R(next)}), first);
    EXPECT_EQ(Call("room_next", {R(Room_Last())}), -1);
    EXPECT_EQ(Call("room_next", {R(99)}), -1);
    EXPECT_EQ(Call("room_previous", {R(-5)}), -1);
    Error_ResetState();
}

TEST_F(GameRoomTest, ARoomRequestTakesEffectAtTheEndOfTheFrame)
{
    StartGame(false);
    Frame();
    const int32_t first = Run_CurrentRoomIndex();
    Call("room_goto", {R(Room_Last())});
    EXPECT_EQ(Run_CurrentRoomIndex(), first);  // not at once
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), Room_Last());
    Call("room_goto_next", {});
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
    EXPECT_NE(std::string(Error_GetLastShown()).find("Moving to next room after the last room."), std::string::npos);
    Error_ResetState();
    g_Run.pendingRoom = ROOM_NONE;

    Call("game_end", {});
    Frame();
    EXPECT_EQ(g_Run.runFlag, 0);
}

// Only the paths that return at once: a wait is not timed here.
TEST_F(GameRoomTest, SleepOfNothingOrOfANonNumberReturnsAtOnce)
{
    for (double milliseconds : {0.0, -1.0, -1e300, 0.0004, std::nan("")}) {
        EXPECT_EQ(Call("sleep", {R(milliseconds)}), 0) << milliseconds;
        EXPECT_FALSE(Error_Occurred()) << milliseconds;
        EXPECT_FALSE(g_WatchError) << milliseconds;
    }
    Call("sleep", {S("5")});
    EXPECT_TRUE(g_WatchError);
    Call("sleep", {});
    EXPECT_NE(std::string(Error_GetLastShown()).find("Illegal argument count"), std::string::npos);
    Error_ResetState();
}

}  // namespace
