// The run state as the script engine's error reports read and end it.
#include "Run/Run_State.h"

bool Run_IsRunning()
{
    return g_Run.runFlag != 0;
}

void Run_RequestEnd()
{
    g_Run.pendingRoom = ROOM_END_RUN;
}
