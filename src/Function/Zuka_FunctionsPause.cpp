// The OS pause event and the service layer's per-step call.
#include "Function/Function_MediaInterface.h"
#include "Function/Zuka_Achievement.h"
#include "Function/Zuka_FunctionsService.h"
#include "Function/Zuka_Host.h"

#include "Base/Base_Console.h"
#include "Run/Run_State.h"
#include "Services/Debug.h"

namespace {

// Carries an OS pause to scripts through two flags: a pause is first pending, then Zuka_Step's
// report makes it visible for a step.
bool s_pausePending = false;
bool s_pausedThisStep = false;

}  // namespace

void Zuka_OnOsPause()
{
    DebugConsole.Output("OS has raised a pause event\n");
    s_pausePending = true;
}

void Zuka_ReportPauseEvent()
{
    // Several pauses before one report count as one; a new one during a paused step keeps the flag
    // set for another.
    if (s_pausePending) {
        DebugConsole.Output("Pause event has been registered for this frame\n");
        s_pausedThisStep = true;
        s_pausePending = false;
    } else if (s_pausedThisStep) {
        DebugConsole.Output("Pause event has been unregistered\n");
        s_pausedThisStep = false;
    }
}

void Zuka_SetOsPause(bool paused)
{
    if (paused) {
        s_pausePending = true;
        return;
    }
    Zuka_ResetOsPause();
    // A debugger that is connected or awaited keeps its hold on the run.
    if (g_Run.waitingForDebugger == 0 && !Debug_IsConnected())
        g_Run.paused = 0;
}

bool Zuka_OsPausedThisStep()
{
    return s_pausedThisStep;
}

void Zuka_ResetOsPause()
{
    s_pausePending = false;
    s_pausedThisStep = false;
}

void Zuka_Step()
{
    Platform_Step();
    Zuka_AchievementQueueStep();
    // Comes last, so a pause raised by the calls above is reported in this same step.
    Zuka_ReportPauseEvent();
}

FUNCTION_BUILTIN(F_Zuka_OSPauseEvent)
{
    if (Function_ArgCountIs(argc, 0))
        Function_SetFlag(result, s_pausedThisStep);
}
