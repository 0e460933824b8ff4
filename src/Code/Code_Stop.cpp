#include "Code/Code_Stop.h"

volatile std::sig_atomic_t g_CodeStopRequest = CODE_STOP_NONE;

void Code_RequestStop(CodeStopReason reason)
{
    if (g_CodeStopRequest != CODE_STOP_SIGNAL)
        g_CodeStopRequest = reason;
}

bool Code_StopSignalled()
{
    return g_CodeStopRequest == CODE_STOP_SIGNAL;
}

void Code_ClearStop()
{
    g_CodeStopRequest = CODE_STOP_NONE;
}
