#include "Run/Run_State.h"

#include "Base/Base_Console.h"
#include "Corvantix/Corvantix_Options.h"
#include "Option/Option_Main.h"
#include "Services/Debug.h"
#include "Services/Graphics.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Timing.h"

RunState g_Run;

namespace {

// Starts the game. The rooms, objects and extensions join here once they exist.
void StartGame()
{
    DebugConsole.Output("StartGame()\n");
    GR_Window_SetCursor(g_GameOptions.showCursor ? 0 : -1);
    DebugConsole.Output("StartGame() - DONE\n");
}

}  // namespace

void Run_Start()
{
    if (g_Run.runFlag == 0) {
        g_Run.runFlag = 1;
        StartGame();
    }
    g_Run.runFlag = 1;
    g_Run.paused = 0;
    g_Run.pendingRoom = ROOM_NONE;
    if (g_Run.waitingForDebugger) {
        g_Run.paused = 1;
        Profiler::Init();
        OutputConsole.Output("...Waiting for debugger to connect...\n");
    }
}

void Run_Frame()
{
    // Without a room the frame runs at 60 frames a second.
    static int64_t s_lastFrame = 0;
    const int64_t budget = 1000000 / 60;
    const int64_t now = Timing_Time();
    if (s_lastFrame != 0 && now - s_lastFrame < budget)
        Timing_Sleep(budget - (now - s_lastFrame));
    s_lastFrame = Timing_Time();
    MemoryManager::NextFrame();
}

void Run_EndGame()
{
    g_Run.runFlag = 0;
}

void Run_FreeGlobals()
{
    Runner_SetGameFilePath(nullptr);
    g_Run = RunState{};
}
