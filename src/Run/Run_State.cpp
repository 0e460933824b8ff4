// The frame loop: start, pacing, one step as a fixed sequence of passes, and the pending room.
#include "Run/Run_State.h"

#include <algorithm>
#include <cstdlib>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Table.h"
#include "Code/Code_Compiled.h"
#include "Base/Base_CommandLineOptions.h"
#include "Support/Support_MessagePump.h"
#include "Graphics/Graphics_Surface.h"
#include "IO/IO_Main.h"
#include "Motion/Motion_Grid.h"
#include "Motion/Motion_Planner.h"
#include "Object/Event_Main.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Option/Option_Main.h"
#include "Platform/MemoryManager.h"
#include "Room/Room_Main.h"
#include "Room/Room_Views.h"
#include "Run/Run_Host.h"
#include "Run/Run_Profiler.h"
#include "Run/Run_Save.h"
#include "Run/Run_ScreenshotSteps.h"
#include "Runner/Runner_GameInfo.h"
#include "Sound/Sound_Interface.h"
#include "Services/Debug.h"
#include "Services/Extension.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_DSTables.h"
#include "Support/Support_Phase.h"
#include "Support/Support_Timing.h"

RunState g_Run;

namespace {

constexpr int64_t kSecond = 1000000;

RunClock s_clock;
bool s_gameStarted = false;

int64_t s_lastFrame = 0;
int64_t s_lastStep = 0;
int64_t s_secondStart = 0;
int32_t s_framesThisSecond = 0;

int64_t Now()
{
    return s_clock.now ? s_clock.now() : Timing_Time();
}

void Wait(int64_t microseconds)
{
    if (s_clock.wait)
        s_clock.wait(microseconds);
    else
        Timing_Wait(microseconds);
}

int32_t RoomSpeed()
{
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr)
        return 60;
    if (room->speed <= 0)
        room->speed = 1;
    return room->speed;
}

// Performs the pending room request at the end of a frame or a single step; false when the run
// ends. A restart with `reseed` seeds the C runtime's generator again.
bool ActOnPendingRoom(bool reseed)
{
    const int32_t pending = g_Run.pendingRoom;
    if (pending == ROOM_END_GAME || pending == ROOM_END_RUN) {
        g_Run.runFlag = 0;
        return false;
    }
    if (pending == ROOM_RESTART_GAME) {
        Run_EndGame();
        Run_StartGame();
        if (reseed)
            std::srand(2101988);
    } else if (pending == ROOM_LOAD_GAME) {
        Run_PerformQueuedLoad();
    } else if (pending >= 0) {
        Run_ChangeRoom(pending);
    }
    return true;
}

}  // namespace

void Run_SetClock(const RunClock* clock)
{
    s_clock = clock != nullptr ? *clock : RunClock{};
}

bool Run_StartGame()
{
    DebugConsole.Output("StartGame()\n");
    Object_BuildEventLists();
    g_Run.score = 0;
    g_Run.lives = -1;
    g_Run.cursorSprite = -1;
    g_Run.stepCount = 0;
    g_Run.transitionKind = 0;
    if (g_Options.debugMode != 0 && !DebugForm_Exists()) {
        DebugConsole.Output("Create Debug Form\n");
        DebugForm::Create();
    }
    Instance_SetLastId(g_GameInfo.lastInstanceId);
    Room_SetLastTileId(g_GameInfo.lastTileId);
    Run_LibraryInitCode();
    if (!Extension_CallInitFunctions())
        return false;
    GR_Window_SetCursor(g_GameOptions.showCursor ? 0 : -1);
    Run_FreePersistentCopies();
    s_gameStarted = true;
    if (!g_Run.waitingForDebugger && Room_Exists(Room_First()))
        Run_RoomStart(Room_First(), true);
    DebugConsole.Output("StartGame() - DONE\n");
    MemoryManager::PrintTotalUsed();
    return true;
}

void Run_Start()
{
    if (g_Run.runFlag == 0) {
        g_Run.runFlag = 1;
        Run_StartGame();
    }
    g_Run.runFlag = 1;
    g_Run.paused = 0;
    Run_EnterMainLoop();
    if (g_Run.waitingForDebugger) {
        g_Run.paused = 1;
        Profiler::Init();
        OutputConsole.Output("...Waiting for debugger to connect...\n");
    }
}

void Run_EnterMainLoop()
{
    s_lastFrame = Now();
    s_framesThisSecond = 0;
    g_Run.fps = 0;
    s_secondStart = s_lastFrame;
    Run_ScreenshotStepsStart();
    Support_PumpMessages();
    DebugConsole.Output("**********************************.\n");
    DebugConsole.Output("Entering main loop.\n");
    DebugConsole.Output("**********************************.\n");
    MemoryManager::Checkpoint();
    s_lastStep = Now();
}

int32_t Run_Frame()
{
    MemoryManager::NextFrame();
    const int64_t now = Now();
    if (now < s_lastFrame)
        s_lastFrame = now;  // the clock went back: pace from here
    const int32_t speed = RoomSpeed();
    const double budget = static_cast<double>(kSecond) / speed - static_cast<double>(now - s_lastFrame);
    const int64_t wait = std::min<int64_t>(static_cast<int64_t>(std::max(budget, 0.0)), kSecond);
    // The main thread's phase through the frame (Support_Phase.h); the step's own are its passes'.
    Support_SetPhase("frame wait");
    Wait(wait);
    if (g_Run.runFlag == 0)
        return speed;
    // The time this frame was due: a late frame shortens the next wait instead of drifting.
    s_lastFrame = now + wait;

    if (s_lastFrame < s_secondStart)
        s_secondStart = s_lastFrame;
    if (s_lastFrame / kSecond > s_secondStart / kSecond) {
        g_Run.fps = s_framesThisSecond;
        s_framesThisSecond = 0;
        s_secondStart = s_lastFrame;
    }
    ++s_framesThisSecond;
    Support_SetPhase("sound");
    SoundDriver_Tick();

    if (!g_Run.paused) {
        Profiler::BeginFrame();
        Support_SetPhase("frame start");
        if (GR_DisplayResetRequest) {
            GR_ResetDisplay();
            GR_DisplayResetRequest = 0;
        }
        GR_D3D_Start_Frame();  // the scene's start and end bracket the on-screen profiler's frame
        Run_StepFrame();
        Support_SetPhase("frame end");
        IO_DrawVirtualButtons();
        const bool shown = g_Run.pendingRoom < 0 && g_Run.drawEnable != 0;
        GR_D3D_Finish_Frame(shown);
        Run_ScreenshotStepsAfterFrame(shown);
        // Another game asked for ends this one at once; the program entry starts it.
        if (g_RunHost->gameChangeRequested())
            g_Run.pendingRoom = ROOM_END_RUN;
        Support_SetPhase("room change");
        // The natively built game seeds the C generator again after a restart, as a single step does.
        if (!ActOnPendingRoom(Code_GetCompiledProgram() != nullptr))
            return RoomSpeed();
        Profiler::EndFrame();
    }
    Support_SetPhase("debugger");
    Debug_Tick();
    return RoomSpeed();
}

void Run_SingleStep()
{
    Support_PumpMessages();
    Run_StepFrame();
    if (g_Run.pendingRoom == ROOM_NONE && g_Run.drawEnable != 0) {
        Support_SetPhase("frame end");
        // A scene stays open for the next step.
        GR_D3D_Finish_Frame(true);
        GR_D3D_Start_Frame();
    }
    Support_SetPhase("room change");
    if (!ActOnPendingRoom(true))
        return;
    Support_PumpMessages();
}

void Run_StepWhilePaused()
{
    if (g_Run.runFlag == 1 && g_Run.paused != 0)
        Run_SingleStep();
}

void Run_Pause()
{
    g_Run.paused = 1;
}

void Run_Quit()
{
    g_Run.runFlag = 0;
    g_Run.paused = 0;
    // In debug mode the program entry ends the game.
    if (g_Options.debugMode != 0)
        return;
    Run_EndGame();
    DebugForm::Hide();
    Support_PostQuit();
}

void Run_TakeStepTime()
{
    const int64_t now = Now();
    g_Run.deltaTime = now - s_lastStep;
    s_lastStep = now;
}

void Run_ApplyDeferredChanges()
{
    ProfilerScope section(6, 6);
    Instance_ApplyDeferredChanges();
}

void Run_EndGame()
{
    if (!s_gameStarted)
        return;
    s_gameStarted = false;
    if (g_Options.debugMode != 0 && DebugForm_Exists())
        DebugForm::Close();
    Run_RoomEnd(true);
    Run_FreeRoomStates();
    Run_FreePersistentCopies();
    MotionGrid_DestroyAll();
    Motion_ResetPotentialSettings();
    if (Extension_CallFinalFunctions())
        GR_Window_SetCursor(0);
    // What scripts made and did not free goes with the game (a restart starts without it).
    Ds_DestroyAll();
    Buffer_DeleteAll();
    GR_Surface_FreeGameSurfaces();
}

void Run_FreeGlobals()
{
    Runner_SetGameFilePath(nullptr);
    Run_ClearGameLoadQueue();
    g_Run = RunState{};
}
