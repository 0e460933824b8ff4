// The frame loop on a packed game run in-process with a fake clock: the order of Create, Begin
// Step, Alarm, Step and End Step across instances and objects, instances made inside a pass,
// room changes at the end of a step with Room End and Room Start, a persistent instance carried
// from room to room, a persistent room kept and entered again, pacing, the end of the game, the
// freeze of an inactive window and the debugger's pause, single step and quit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Code/Code_Compiled.h"
#include "Corvantix/Corvantix_CommandLine.h"
#include "Corvantix/Corvantix_Window.h"
#include "Option/Option_Main.h"
#include "Run/RunTestSupport.h"

namespace {

constexpr int32_t kObjA = 0;
constexpr int32_t kObjB = 2;
constexpr int32_t kKeeper = 3;
constexpr int32_t kDoor = 4;
constexpr int32_t kNote = 5;

class RunFrameTest : public PackedGameTest, public testing::WithParamInterface<bool> {};

TEST_P(RunFrameTest, EventsRunInTheirPassOrderAcrossObjectsAndInstances)
{
    StartGame(GetParam());
    ASSERT_NE(Run_CurrentRoom(), nullptr);
    EXPECT_EQ(Run_CurrentRoomIndex(), 0);
    // Create events and instance creation codes in placing order, then the room's creation code.
    EXPECT_EQ(RunLog(), "Ca;Ia;Cb;Ca;Room0;");

    RunLog().clear();
    Frame();
    // Begin step, alarms (2 -> 1), step in object order (the obj_b made by the spawner during the
    // pass is not stepped in it), end step.
    EXPECT_EQ(RunLog(), "Ba;Ba;Sa;Sa;Cb;Sp;Sb;Ea;Ea;");
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "Ba;Ba;Aa;Aa;Sa;Sa;Sp;Sb;Sb;Ea;Ea;");
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "Ba;Ba;Sa;Sa;Sp;Sb;Sb;Ea;Ea;");  // the alarm went from 0 to -1 silently
    for (CGameInstance* a : InstancesOf(kObjA))
        EXPECT_EQ(a->GetAlarm(0), -1);
    EXPECT_EQ(g_Run.stepCount, 3);

    // The active list is sorted by depth: obj_b (-5) twice, obj_a (0) twice, the spawner (10).
    std::vector<int32_t> objects;
    for (CGameInstance* at = Run_CurrentRoom()->instances.active.first; at != nullptr; at = at->next)
        objects.push_back(at->i_objindex);
    EXPECT_EQ(objects, (std::vector<int32_t>{kObjB, kObjB, kObjA, kObjA, 1}));
    // New instances count on from the general information's last instance id.
    const std::vector<CGameInstance*> b = InstancesOf(kObjB);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1]->i_id, g_GameInfo.lastInstanceId + 1);
    EXPECT_EQ(Instance_FindById(b[1]->i_id), b[1]);

    // The placed values of the first instance.
    CGameInstance* a = InstancesOf(kObjA).front();
    EXPECT_FLOAT_EQ(a->i_x, 10);
    EXPECT_FLOAT_EQ(a->i_imagescalex, 2);
    EXPECT_FLOAT_EQ(a->i_imagescaley, 0.5f);
    EXPECT_EQ(a->i_imageblend, 255);
    EXPECT_NEAR(a->i_imagealpha, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(a->i_imageangle, 90);
}

TEST_P(RunFrameTest, RoomChangesCarryPersistentInstancesAndKeepPersistentRooms)
{
    StartGame(GetParam());
    RunLog().clear();
    Run_ChangeRoom(1);
    EXPECT_EQ(RunLog(), "Ck;Cd;Id;Room1;Rk;Rd;");
    ASSERT_EQ(InstancesOf(kKeeper).size(), 1u);
    const int32_t keeperId = InstancesOf(kKeeper).front()->i_id;
    EXPECT_EQ(Run_RoomState(0), nullptr);  // room 0 is not persistent: its state is gone

    // The door asks for room 2 in its second step; the change happens at the end of that frame.
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "");
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);
    EXPECT_EQ(RunLog(), "Xk;Xd;Cn;Cd;Room2;Rd;Rk;");
    ASSERT_EQ(InstancesOf(kKeeper).size(), 1u);
    CGameInstance* keeper = InstancesOf(kKeeper).front();
    EXPECT_EQ(keeper->i_id, keeperId);
    EXPECT_EQ(Instance_FindById(keeperId), keeper);
    EXPECT_EQ(Run_RoomState(1), nullptr);
    CGameInstance* note = InstancesOf(kNote).front();
    const int32_t noteId = note->i_id;

    // Back to room 1: its placed keeper (same id) takes the carried state and runs no Create.
    RunLog().clear();
    Frame();
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);
    EXPECT_EQ(RunLog(), "Xd;Xk;Cd;Id;Room1;Rk;Rd;");
    ASSERT_NE(Run_RoomState(2), nullptr);           // kept
    EXPECT_EQ(Instance_FindById(noteId), nullptr);  // kept instances left the id table
    ASSERT_EQ(InstancesOf(kKeeper).size(), 1u);
    EXPECT_EQ(InstancesOf(kKeeper).front()->i_id, keeperId);

    // Room 2 again: its kept state runs Room Start only (no Create, no creation code).
    RunLog().clear();
    Frame();
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);
    EXPECT_EQ(RunLog(), "Xk;Xd;Rd;Rk;");
    EXPECT_EQ(Instance_FindById(noteId), InstancesOf(kNote).front());
    EXPECT_EQ(InstancesOf(kDoor).size(), 1u);
    EXPECT_EQ(InstancesOf(kKeeper).size(), 1u);
    // The kept door's counter went on past 2: the game stays here.
    RunLog().clear();
    Frame();
    Frame();
    EXPECT_EQ(Run_CurrentRoomIndex(), 2);

    // The end runs Room End and Game End once; a second end does nothing.
    RunLog().clear();
    Run_EndGame();
    EXPECT_EQ(RunLog(), "Xd;Xk;");
    EXPECT_EQ(Run_CurrentRoom(), nullptr);
    EXPECT_EQ(Run_CurrentRoomIndex(), -1);
    EXPECT_EQ(Run_RoomState(2), nullptr);
    EXPECT_EQ(Instance_CurrentRoom(), nullptr);
    Run_EndGame();
    EXPECT_EQ(RunLog(), "Xd;Xk;");
}

// An instance marked for deletion takes part in no pass and is freed after the step; instances
// without a sprite never raise Animation End.
TEST_P(RunFrameTest, MarkedInstancesAreSkippedAndFreedAfterTheStep)
{
    StartGame(GetParam());
    CGameInstance* first = InstancesOf(kObjA).front();
    const int32_t id = first->i_id;
    first->SetMarked(1);
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "Ba;Sa;Cb;Sp;Sb;Ea;");
    EXPECT_EQ(Instance_FindById(id), nullptr);
    EXPECT_EQ(InstancesOf(kObjA).size(), 1u);
}

// Outside room fires once per exit; intersect boundary every step outside (no sprite: the
// position counts).
TEST_P(RunFrameTest, LeavingTheRoomRaisesOutsideOncePerExit)
{
    StartGame(GetParam());
    CGameInstance* b = InstancesOf(kObjB).front();
    const auto boundary = [] {
        std::string tags;
        for (size_t at = 0, end; (end = RunLog().find(';', at)) != std::string::npos; at = end + 1) {
            const std::string tag = RunLog().substr(at, end - at);
            if (tag == "Out" || tag == "Edge")
                tags += tag + ";";
        }
        RunLog().clear();
        return tags;
    };
    Frame();
    EXPECT_EQ(boundary(), "");
    b->SetPosition(-1, 5);
    Frame();
    EXPECT_EQ(boundary(), "Out;Edge;");
    Frame();
    EXPECT_EQ(boundary(), "Edge;");
    b->SetPosition(320, 200);  // the edges are inside
    Frame();
    EXPECT_EQ(boundary(), "");
    b->SetPosition(100, 201);
    Frame();
    EXPECT_EQ(boundary(), "Out;Edge;");
}

// A running timeline at speed 1 runs each moment in the step that moves its position past it.
TEST_P(RunFrameTest, TimelineMomentsRunInTheStepThatPassesThem)
{
    StartGame(GetParam());
    CGameInstance* b = InstancesOf(kObjB).front();
    b->i_timelineindex = 0;
    b->i_timelinerunning = 1;
    std::vector<std::pair<int, std::string>> moments;
    for (int frame = 1; frame <= 12; ++frame) {
        RunLog().clear();
        Frame();
        for (const char* tag : {"M0;", "M5;", "M10;"}) {
            if (RunLog().find(tag) != std::string::npos)
                moments.emplace_back(frame, tag);
        }
    }
    EXPECT_EQ(moments, (std::vector<std::pair<int, std::string>>{{1, "M0;"}, {6, "M5;"}, {11, "M10;"}}));
    EXPECT_FLOAT_EQ(b->i_timelineposition, 12);  // no loop: it runs on past the end
}

INSTANTIATE_TEST_SUITE_P(CodeForms, RunFrameTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "SourceText" : "Bytecode";
                         });

TEST_F(PackedGameTest, FramesArePacedToTheRoomSpeedOnADueTimeGrid)
{
    StartGame(false);
    ASSERT_EQ(Run_CurrentRoom()->speed, 50);  // 20 ms a frame
    m_waits.clear();
    Frame(1000);
    Frame(30000);       // late: no wait
    Frame(1000);        // the due time advanced from the late frame, not from its end
    m_now -= 10000000;  // the clock went back: pacing starts again from now
    Frame(0);
    EXPECT_EQ(m_waits, (std::vector<int64_t>{19000, 0, 19000, 20000}));

    // A zero speed is corrected in the room.
    Run_CurrentRoom()->speed = 0;
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(Run_CurrentRoom()->speed, 1);
}

TEST_F(PackedGameTest, AnEndRequestStopsTheRunAtTheEndOfTheFrame)
{
    StartGame(false);
    EXPECT_EQ(g_Run.runFlag, 1);
    RunLog().clear();
    g_Run.pendingRoom = ROOM_END_GAME;
    Frame();
    EXPECT_EQ(g_Run.runFlag, 0);
    EXPECT_EQ(RunLog(), "");  // no pass ran once the request stood
}

// A restart ends the game (its Room End and Game End run once) and starts it again in the first
// room, with new instances counting from the general information's last id again.
TEST_F(PackedGameTest, ARestartRequestStartsTheGameAgain)
{
    StartGame(false);
    Run_ChangeRoom(1);
    const int32_t keeperId = Run_CurrentRoom()->instances.active.first->i_id;
    RunLog().clear();
    g_Run.pendingRoom = ROOM_RESTART_GAME;
    Frame();
    EXPECT_EQ(RunLog(), "Xk;Xd;Ca;Ia;Cb;Ca;Room0;");
    EXPECT_EQ(g_Run.runFlag, 1);
    EXPECT_EQ(Run_CurrentRoomIndex(), 0);
    EXPECT_EQ(Run_RoomState(1), nullptr);
    EXPECT_EQ(Instance_FindById(keeperId), nullptr);  // the carried keeper did not survive the restart
}

// A restart at a frame's end seeds the C generator again only in the natively built game (a
// compiled program installed); the runner leaves it running on.
TEST_F(PackedGameTest, ARestartSeedsTheCGeneratorOnlyInCompiledMode)
{
    std::srand(2101988);
    const int seeded = std::rand();
    StartGame(false);
    CompiledProgram program{};
    for (const bool compiled : {true, false}) {
        SCOPED_TRACE(compiled);
        Code_SetCompiledProgram(compiled ? &program : nullptr);
        std::srand(7);
        g_Run.pendingRoom = ROOM_RESTART_GAME;
        Frame();
        EXPECT_EQ(Run_CurrentRoomIndex(), 0);
        EXPECT_EQ(std::rand() == seeded, compiled);
    }
    Code_SetCompiledProgram(nullptr);
}

// While the game asks to stand still with its window inactive, a frame latches input but runs
// no pass, draws nothing and counts no step.
TEST_F(PackedGameTest, AnInactiveWindowFreezesTheGameOnlyWhenTheGameAsksForIt)
{
    StartGame(false);
    const uint8_t savedFreeze = g_GameOptions.freezeWhenInactive;
    g_Window.focused = 0;
    for (const uint8_t freeze : {1, 0}) {
        SCOPED_TRACE(freeze);
        g_GameOptions.freezeWhenInactive = freeze;
        RunLog().clear();
        const int32_t steps = g_Run.stepCount;
        Frame();
        EXPECT_EQ(RunLog().empty(), freeze == 1) << RunLog();
        EXPECT_EQ(g_Run.stepCount, steps + (freeze == 1 ? 0 : 1));
    }
    g_Window.focused = 1;
    g_GameOptions.freezeWhenInactive = savedFreeze;
}

// The debugger's entry points: a paused game runs no step in its frames but one single step on
// request, and quitting outside debug mode ends the game at once.
TEST_F(PackedGameTest, APausedGameStepsOnlyWhenAskedAndQuittingEndsIt)
{
    StartGame(false);
    Run_Pause();
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "");
    Run_StepWhilePaused();
    EXPECT_EQ(RunLog(), "Ba;Ba;Sa;Sa;Cb;Sp;Sb;Ea;Ea;");
    EXPECT_EQ(g_Run.stepCount, 1);

    // A room change asked for in a single step happens at its end.
    RunLog().clear();
    g_Run.pendingRoom = 1;
    Run_SingleStep();
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);

    RunLog().clear();
    Run_Quit();
    EXPECT_EQ(g_Run.runFlag, 0);
    EXPECT_EQ(g_Run.paused, 0);
    EXPECT_EQ(RunLog(), "Xk;Xd;");  // Room End of the game's end
    EXPECT_EQ(Run_CurrentRoom(), nullptr);
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
        SDL_FlushEvent(SDL_QUIT);  // the quit request posted to the window
    Run_StepWhilePaused();         // not running: nothing
    EXPECT_EQ(g_Run.stepCount, 1);
}

// Another game asked for ends this one at the end of the frame, after its step ran.
TEST_F(PackedGameTest, AGameChangeRequestEndsTheRunAtTheEndOfTheFrame)
{
    StartGame(false);
    const std::string savedLine = CommandLine_Buffer();
    Runner_RequestGameChange("/games/next.win", nullptr);
    RunLog().clear();
    Frame();
    EXPECT_EQ(RunLog(), "Ba;Ba;Sa;Sa;Cb;Sp;Sb;Ea;Ea;");
    EXPECT_EQ(g_Run.pendingRoom, ROOM_END_RUN);
    EXPECT_EQ(g_Run.runFlag, 0);
    // The program entry turns the request into the next start; put the command line back.
    Runner_BuildRestartCommandLine();
    Runner_ClearRestartFlag();
    CommandLine_Set(savedLine.c_str());
}

}  // namespace
