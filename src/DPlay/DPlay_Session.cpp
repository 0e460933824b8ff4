// Connections, sessions, players and shared data: with no transport every attempt fails (real 0),
// nothing is found, and the names are empty.
#include "DPlay/DPlay_Functions.h"
#include "DPlay/DPlay_Main.h"
#include "DPlay/DPlay_Result.h"

FUNCTION_BUILTIN(F_MplayInitIpx)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayInitTcpip)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayInitModem)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayInitSerial)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayConnectStatus)
{
    DPlay_SetReal(result, DPlay_ConnectStatus());
}

FUNCTION_BUILTIN(F_MplayEnd) {}

// The one setting a script can change. A missing or non-numeric mode changes nothing.
FUNCTION_BUILTIN(F_MplaySessionMode)
{
    if (!Function_ArgCountIs(argc, 1) || !Function_IsNumber(&args[0]))
        return;
    DPlay_SetSessionMode(Function_RoundInt32(Function_Real(args, 0)) > 0);
}

FUNCTION_BUILTIN(F_MplaySessionCreate)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplaySessionFind)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplaySessionName)
{
    DPlay_SetText(result, nullptr);
}

FUNCTION_BUILTIN(F_MplaySessionJoin)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplaySessionStatus)
{
    DPlay_SetReal(result, DPlay_SessionStatus());
}

FUNCTION_BUILTIN(F_MplaySessionEnd) {}

FUNCTION_BUILTIN(F_MplayPlayerFind)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayPlayerName)
{
    DPlay_SetText(result, nullptr);
}

FUNCTION_BUILTIN(F_MplayPlayerId)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayDataWrite)
{
    DPlay_SetReal(result, 0);
}

// No data is shared: every cell reads as an empty value.
FUNCTION_BUILTIN(F_MplayDataRead)
{
    DPlay_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_MplayDataMode) {}

FUNCTION_BUILTIN(F_MplayIpaddress)
{
    DPlay_SetText(result, nullptr);
}
