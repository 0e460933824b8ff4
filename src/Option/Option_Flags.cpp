// The game options the script engine reads.
#include "Option/Option_Main.h"

bool Option_AbortOnAllErrors()
{
    return g_GameOptions.abortOnAllErrors != 0;
}

bool Option_ReportUnsetVariables()
{
    return g_GameOptions.reportUnsetVariables != 0;
}
