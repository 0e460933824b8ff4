#include "Run/Run_State.h"

#include "Corvantix/Corvantix_Options.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Timing.h"

RunState g_Run;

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
