// The frame loop: start, pacing, one step as a fixed sequence of passes, and the pending room.
#include "Run/Run_State.h"

#include <algorithm>

#include "Base/Base_Console.h"
#include "Corvantix/Corvantix_Options.h"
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
#include "Run/Run_Profiler.h"
#include "Run/Run_Save.h"
#include "Runner/Runner_GameInfo.h"
#include "Services/Audio.h"
#include "Services/Debug.h"
#include "Services/Graphics.h"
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
bool s_anyTimeline = false;  // some instance's timeline ran at the animation step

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

bool ChangePending()
{
    return g_Run.pendingRoom != ROOM_NONE;
}

// A pass, the deferred changes after it, and whether the step goes on.
template <typename Pass> bool RunPass(Pass pass)
{
    pass();
    Run_ApplyDeferredChanges();
    return !ChangePending();
}

void RunPasses()
{
    // The passes in their order; a room change requested in one ends the step after it.
    if (!RunPass([] { Run_StepEvents(1); }))
        return;
    if (!RunPass([] {
            Network_Process();
            Steam_Update();
        }))
        return;
    if (s_anyTimeline && !RunPass([] { Run_TimelineStep(); }))
        return;
    if (!RunPass([] { Run_AlarmEvents(); }) || !RunPass([] { Run_KeyboardEvents(); }) ||
        !RunPass([] { Run_MouseEvents(); }) || !RunPass([] { Run_StepEvents(0); }))
        return;
    bool physicsStepped = false;
    if (!RunPass([&physicsStepped] { physicsStepped = Run_MotionStep(); }) || !RunPass([] { Run_OtherEvents(); }))
        return;
    if (!physicsStepped && !RunPass([] { Run_CollisionEvents(); }))
        return;
    RunPass([] { Run_StepEvents(2); });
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
    Instance_SetLastId(g_GameInfo.lastInstanceId);
    Room_SetLastTileId(g_GameInfo.lastTileId);
    Run_LibraryInitCode();
    GR_Window_SetCursor(g_GameOptions.showCursor ? 0 : -1);
    Run_FreePersistentCopies();
    s_gameStarted = true;
    if (!g_Run.waitingForDebugger && Room_Exists(Room_First()))
        Run_RoomStart(Room_First(), true);
    DebugConsole.Output("StartGame() - DONE\n");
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
    DebugConsole.Output("**********************************.\n");
    DebugConsole.Output("Entering main loop.\n");
    DebugConsole.Output("**********************************.\n");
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
    SoundDriver_Tick();

    if (!g_Run.paused) {
        Profiler::BeginFrame();
        if (GR_DisplayResetRequest) {
            GR_ResetDisplay();
            GR_DisplayResetRequest = 0;
        }
        GR_D3D_Start_Frame();  // the scene's start and end bracket the on-screen profiler's frame
        Run_StepFrame();
        IO_DrawVirtualButtons();
        GR_D3D_Finish_Frame(g_Run.pendingRoom < 0 && g_Run.drawEnable != 0);
        const int32_t pending = g_Run.pendingRoom;
        if (pending == ROOM_END_GAME || pending == ROOM_END_RUN) {
            g_Run.runFlag = 0;
            return RoomSpeed();
        }
        if (pending == ROOM_RESTART_GAME) {
            Run_EndGame();
            Run_StartGame();
        } else if (pending == ROOM_LOAD_GAME) {
            Run_PerformQueuedLoad();
        } else if (pending >= 0) {
            Run_ChangeRoom(pending);
        }
        Profiler::EndFrame();
    }
    Debug_Tick();
    return RoomSpeed();
}

void Run_AnimateInstance(CGameInstance* instance)
{
    instance->i_xprevious = instance->i_x;
    instance->i_yprevious = instance->i_y;
    instance->i_pathpositionprevious = instance->i_pathposition;
    instance->i_imageindex =
        static_cast<float>(static_cast<double>(instance->i_imageindex) + static_cast<double>(instance->i_imagespeed));
    // Without frames there is nothing to wrap: an instance without a sprite raises no Animation End.
    const int32_t frames = instance->GetImageNumber();
    if (frames <= 0)
        return;
    if (static_cast<int64_t>(instance->i_imageindex) >= frames) {
        instance->i_imageindex -= static_cast<float>(frames);
        Event_Perform(instance, instance, EVENT_OTHER, 7);
    } else if (instance->i_imageindex < 0) {
        instance->i_imageindex += static_cast<float>(frames);
        Event_Perform(instance, instance, EVENT_OTHER, 7);
    }
}

void Run_StepFrame()
{
    const int64_t now = Now();
    g_Run.deltaTime = now - s_lastStep;
    s_lastStep = now;
    // A queued saved game replaces the game before anything of the step runs.
    Run_ApplyQueuedLoad();
    // Every pass and builtin of this step sees the same input.
    Profiler_BeginBar(0xFF00FF00, "IO&Zuka");
    IO_Update();
    Profiler_EndBar();
    CGameRoom* room = Run_CurrentRoom();
    s_anyTimeline = false;
    if (room != nullptr) {
        // Ids, not pointers: an Animation End event may create or destroy instances.
        std::vector<int32_t> ids;
        for (CGameInstance* at = room->instances.active.first; at != nullptr; at = at->next)
            ids.push_back(at->i_id);
        for (int32_t id : ids) {
            CGameInstance* instance = Instance_FindById(id);
            if (instance == nullptr || instance->i_marked || instance->i_deactivated)
                continue;
            Run_AnimateInstance(instance);
            s_anyTimeline = s_anyTimeline || instance->i_timelinerunning;
        }
        Run_ApplyDeferredChanges();
    }
    if (!ChangePending()) {
        Profiler_BeginBar(0xFF0000FF, "Update");
        RunPasses();
        Profiler_EndBar();
    }
    if (ChangePending())
        return;
    Particle_UpdateAll();
    room = Run_CurrentRoom();
    if (room != nullptr)
        room->PurgeDeleted();
    if (g_Run.drawEnable != 0) {
        Profiler_BeginBar(0xFF00FFFF, "Draw");
        Run_DrawRoom();
        Profiler_EndBar();
        Run_ApplyDeferredChanges();
    }
    room = Run_CurrentRoom();
    if (room != nullptr) {
        Profiler_BeginBar(0xFF008080, "Scroll");
        room->ScrollBackgrounds();
        Profiler_EndBar();
    }
    Run_ApplyDeferredChanges();
    ++g_Run.stepCount;
}

void Run_ApplyDeferredChanges()
{
    Instance_ApplyDeferredChanges();
}

void Run_EndGame()
{
    if (!s_gameStarted)
        return;
    s_gameStarted = false;
    Run_RoomEnd(true);
    Run_FreeRoomStates();
    Run_FreePersistentCopies();
    MotionGrid_DestroyAll();
    Motion_ResetPotentialSettings();
}

void Run_FreeGlobals()
{
    Runner_SetGameFilePath(nullptr);
    Run_ClearGameLoadQueue();
    g_Run = RunState{};
}
