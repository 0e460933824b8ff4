// Room requests and wrapping in a packed game.
#include <cmath>

#include "Base/Base_CommandLineOptions.h"
#include "Run/RunTestSupport.h"
#include "Path/Path_Main.h"
#include "Run/Run_Commands.h"
#include "Services/Physics.h"
#include "Services/SocketTestSupport.h"
#include "Variable/BuiltinVariableSupport.h"

#include <utility>
#include <vector>

namespace {

class RunCommandsRoomTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        PackedGameTest::SetUp();
        m_savedShowErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
    }
    void TearDown() override
    {
        g_Options.showErrors = m_savedShowErrors;
        PackedGameTest::TearDown();
    }
    // The game started and gone on to room_kept: its room, or nullptr when the change failed.
    CGameRoom* StartInKeptRoom()
    {
        StartGame(false);
        g_Run.pendingRoom = Room_Find("room_kept");
        Frame();
        return Run_CurrentRoomIndex() == Room_Find("room_kept") ? Run_CurrentRoom() : nullptr;
    }

    // Runs a request from a clean error and pending state; answers the pending room.
    static int32_t Request(const std::function<void()>& request)
    {
        Error_ResetState();
        g_Run.pendingRoom = ROOM_NONE;
        testing::internal::CaptureStdout();
        request();
        testing::internal::GetCapturedStdout();
        return g_Run.pendingRoom;
    }

    uint8_t m_savedShowErrors = 1;
};

TEST_F(RunCommandsRoomTest, RequestsSetThePendingRoomAndBadOnesEndTheRun)
{
    StartGame(false);
    const int32_t first = Run_CurrentRoomIndex();
    ASSERT_EQ(first, Room_First());
    struct Case {
        const char* name;
        std::function<void()> request;
        int32_t pending;
        const char* report;  // nullptr: none
    };
    const Case cases[] = {
        {"previous before the first", Run_RoomGotoPrevious, ROOM_END_RUN,
         "Moving to previous room before the first room."},
        {"next", Run_RoomGotoNext, Room_Next(first), nullptr},
        {"restart", Run_RoomRestart, first, nullptr},
        {"missing room", [] { Run_RoomGoto(99); }, ROOM_END_RUN, "Unexisting room number: 99"},
        {"negative room", [] { Run_RoomGoto(-7); }, ROOM_END_RUN, "Unexisting room number: -7"},
        {"end", Run_RequestGameEnd, ROOM_END_GAME, nullptr},
        {"restart game", Run_GameRestart, ROOM_RESTART_GAME, nullptr},
    };
    for (const Case& c : cases) {
        g_Run.transitionKind = 3;
        EXPECT_EQ(Request(c.request), c.pending) << c.name;
        if (c.report != nullptr) {
            EXPECT_NE(std::string(Error_GetLastShown()).find(c.report), std::string::npos) << c.name;
            EXPECT_TRUE(Error_IsQuitting()) << c.name;
        } else {
            EXPECT_FALSE(Error_Occurred()) << c.name;
        }
    }
    EXPECT_EQ(Request([] { Run_RoomGoto(Room_Last()); }), Room_Last());
    EXPECT_EQ(g_Run.transitionKind, 0);
    Error_ResetState();
    Frame();
    ASSERT_EQ(Run_CurrentRoomIndex(), Room_Last());
    EXPECT_EQ(Request(Run_RoomGotoNext), ROOM_END_RUN);
    EXPECT_NE(std::string(Error_GetLastShown()).find("Moving to next room after the last room."), std::string::npos);
}

// Writing the room variable is room_goto of the rounded value: the same pending room, transition
// kind and report for every value, and the frame then goes there.
TEST_F(RunCommandsRoomTest, TheRoomVariableRequestsTheChangeAsRoomGotoDoes)
{
    StartGame(false);
    CBuiltinTable table;
    const int32_t next = Room_Next(Run_CurrentRoomIndex());
    ASSERT_GE(next, 0);
    struct Outcome {
        int32_t pending;
        int32_t transition;
        std::string report;
        bool quitting;
    };
    const auto outcome = [](const std::function<void()>& request) {
        g_Run.transitionKind = 3;
        const int32_t pending = Request(request);
        return Outcome{pending, g_Run.transitionKind, Error_GetLastShown(), Error_IsQuitting()};
    };
    for (const double value : {99.0, -7.0, next - 0.4, next + 0.4}) {
        const Outcome byGoto = outcome([value] { Run_RoomGoto(static_cast<int32_t>(std::nearbyint(value))); });
        const Outcome byVariable = outcome([value] { EXPECT_TRUE(BuiltinSet(nullptr, "room", value)); });
        EXPECT_EQ(byVariable.pending, byGoto.pending) << value;
        EXPECT_EQ(byVariable.transition, 0) << value;
        EXPECT_EQ(byVariable.report, byGoto.report) << value;
        EXPECT_EQ(byVariable.quitting, byGoto.quitting) << value;
    }
    EXPECT_EQ(g_Run.pendingRoom, next);
    Error_ResetState();
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), next);
    EXPECT_EQ(BuiltinReal(nullptr, "room"), next);
}

TEST_F(RunCommandsRoomTest, WrappingMovesAnInstanceLeavingTheRoomToTheOtherSide)
{
    StartGame(false);
    CGameRoom* room = Run_CurrentRoom();
    ASSERT_NE(room, nullptr);
    const float w = static_cast<float>(room->width);
    const float h = static_cast<float>(room->height);
    CGameInstance* instance = room->AddInstance(0, 0, 0);
    struct Case {
        float x, y, hspeed, vspeed;
        bool horizontal, vertical;
        float expectedX, expectedY;
    };
    const Case cases[] = {
        {-3, 5, -1, 0, true, true, w - 3, 5},    {w + 2, 5, 1, 0, true, true, 2, 5},
        {w + 2, 5, -1, 0, true, true, w + 2, 5},  // moving back in: stays
        {5, h, 0, 2, true, true, 5, 0},          {5, -1, 0, -2, false, true, 5, h - 1},
        {-3, -1, -1, -2, false, false, -3, -1},
    };
    for (const Case& c : cases) {
        instance->SetPosition(c.x, c.y);
        instance->SetHSpeed(c.hspeed);
        instance->SetVSpeed(c.vspeed);
        Run_WrapInstance(instance, c.horizontal, c.vertical);
        EXPECT_FLOAT_EQ(instance->i_x, c.expectedX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(instance->i_y, c.expectedY) << c.x << "," << c.y;
    }
}

TEST_F(RunCommandsRoomTest, TheMotionPassFollowsPathsAndRaisesEndOfPathOnce)
{
    CGameRoom* room = StartInKeptRoom();
    ASSERT_NE(room, nullptr);
    const int32_t path = Path_Add();
    Path_Get(path)->SetClosed(false);
    Path_Get(path)->AddPoint(0, 0, 100);
    Path_Get(path)->AddPoint(100, 0, 100);
    Path_Get(path)->AddPoint(100, 100, 100);
    CGameInstance* instance = room->AddInstance(0, 0, 5) /* obj_note */;
    instance->StartPath(path, 25, 1, 0, false, 0);
    RunLog().clear();
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_FALSE(Run_MotionStep());
    EXPECT_EQ(RunLog(), "Pn;");
    EXPECT_EQ(instance->i_pathindex, -1);
    EXPECT_FLOAT_EQ(instance->i_x, 100);
    EXPECT_FLOAT_EQ(instance->i_y, 100);
    Path_FreeAll();
}

// The motion pass moves by speed after friction and gravity; an instance without any stays where
// it is and its box is left alone, but a position that is not a number is written again.
TEST_F(RunCommandsRoomTest, TheMotionPassMovesBySpeedAndLeavesAStillInstance)
{
    CGameRoom* room = StartInKeptRoom();
    ASSERT_NE(room, nullptr);
    const float nan = std::nanf("");
    struct Case {
        float hspeed, vspeed, friction, gravity, x;
        float expectedX, expectedY;  // from y = 20
        bool boxDirtied;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 10, 10, 20, false},
        {-0.0f, -0.0f, -0.0f, -0.0f, 10, 10, 20, false},
        {3, -2, 0, 0, 10, 13, 18, true},
        {0, 0, 0.5f, 0, 10, 10, 20, false},      // friction stops nothing that stands
        {0, 0, 0, 1, 10, 10, 21, true},           // gravity pulls down (direction 270)
        {2, 0, 0.5f, 0, 10, 11.5f, 20, true},     // friction first, then the move
        {0, 0, 0, 0, nan, nan, 20, true},
    };
    for (const Case& c : cases) {
        CGameInstance* instance = room->AddInstance(c.x, 20, 5) /* obj_note */;
        instance->SetHSpeed(c.hspeed);
        instance->SetVSpeed(c.vspeed);
        instance->i_friction = c.friction;
        instance->i_gravity = c.gravity;
        instance->BoundingBox();
        ASSERT_EQ(instance->bboxDirty, 0);
        EXPECT_FALSE(Run_MotionStep());
        if (std::isnan(c.expectedX))
            EXPECT_TRUE(std::isnan(instance->i_x));
        else
            EXPECT_FLOAT_EQ(instance->i_x, c.expectedX) << c.hspeed << "," << c.friction;
        EXPECT_FLOAT_EQ(instance->i_y, c.expectedY) << c.vspeed << "," << c.gravity;
        EXPECT_EQ(instance->bboxDirty != 0, c.boxDirtied) << c.hspeed << "," << c.x;
        instance->SetMarked(1);
        room->PurgeDeleted();
    }
}

// The room speed and path flag of each step a room's world was asked for.
std::vector<std::pair<int32_t, bool>>& WorldSteps()
{
    static std::vector<std::pair<int32_t, bool>> steps;
    return steps;
}

int32_t RecordWorldStep(PhysicsWorldHandle*, int32_t roomSpeed, bool anyOnPath)
{
    WorldSteps().emplace_back(roomSpeed, anyOnPath);
    return 0;
}

// In a room with physics the motion pass is the world's step: at the room's speed (0 and below
// passed on, for the world to step nothing), told whether an instance follows a path, and the
// instances' own motion does not run.
TEST_F(RunCommandsRoomTest, ARoomWithPhysicsStepsItsWorldInsteadOfMovingInstances)
{
    StartGame(false);
    // The table in place (whichever made the room's worlds) with its step recorded.
    PhysicsDriver recording = *g_PhysicsDriver;
    recording.worldStep = RecordWorldStep;
    CInstalled<PhysicsDriver> installed(g_PhysicsDriver, &recording);
    WorldSteps().clear();
    CGameRoom* room = Run_CurrentRoom();
    ASSERT_NE(room, nullptr);
    if (room->PhysicsWorld() == nullptr)
        room->SetPhysicsWorld(g_PhysicsDriver->worldCreate(0.1f, 60));
    CGameInstance* mover = room->AddInstance(0, 0, 0);
    mover->SetHSpeed(3);
    room->speed = 30;
    EXPECT_TRUE(Run_MotionStep());
    const int32_t path = Path_Add();
    Path_Get(path)->AddPoint(0, 0, 100);
    Path_Get(path)->AddPoint(100, 0, 100);
    mover->StartPath(path, 1, 1, 0, false, 0);
    room->speed = 0;
    EXPECT_TRUE(Run_MotionStep());
    mover->SetMarked(1);  // a destroyed follower no longer counts
    room->speed = -5;
    EXPECT_TRUE(Run_MotionStep());
    const std::vector<std::pair<int32_t, bool>> expected = {{30, false}, {0, true}, {-5, false}};
    EXPECT_EQ(WorldSteps(), expected);
    EXPECT_FLOAT_EQ(mover->i_x, 0);
    Path_FreeAll();
}

}  // namespace
