#include "Code/Code_Stop.h"

void Code_RequestStop(CodeStopReason reason)
{
    if (g_SupportStopRequest != CODE_STOP_SIGNAL)
        g_SupportStopRequest = reason;
}

bool Code_StopSignalled()
{
    return g_SupportStopRequest == CODE_STOP_SIGNAL;
}

void Code_ClearStop()
{
    g_SupportStopRequest = CODE_STOP_NONE;
}
