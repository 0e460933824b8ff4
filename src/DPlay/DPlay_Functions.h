// The multiplayer builtin family ("mplay_" names), registered only by the natively built game,
// after the "Sound.." family and before "Physics..". The handlers answer from the back end of
// DPlay_Main.h: failures, its statuses and its names.
#pragma once

#include "Function/Function_Args.h"

// The console label written before the family registers.
constexpr const char* DPLAY_FAMILY_LABEL = "DPlay..";

// Registers the 29 builtins in their fixed order, each with its argument count.
void InitMplayFunctions();

FUNCTION_BUILTIN(F_MplayInitIpx);
FUNCTION_BUILTIN(F_MplayInitTcpip);
FUNCTION_BUILTIN(F_MplayInitModem);
FUNCTION_BUILTIN(F_MplayInitSerial);
FUNCTION_BUILTIN(F_MplayConnectStatus);
FUNCTION_BUILTIN(F_MplayEnd);
FUNCTION_BUILTIN(F_MplaySessionMode);
FUNCTION_BUILTIN(F_MplaySessionCreate);
FUNCTION_BUILTIN(F_MplaySessionFind);
FUNCTION_BUILTIN(F_MplaySessionName);
FUNCTION_BUILTIN(F_MplaySessionJoin);
FUNCTION_BUILTIN(F_MplaySessionStatus);
FUNCTION_BUILTIN(F_MplaySessionEnd);
FUNCTION_BUILTIN(F_MplayPlayerFind);
FUNCTION_BUILTIN(F_MplayPlayerName);
FUNCTION_BUILTIN(F_MplayPlayerId);
FUNCTION_BUILTIN(F_MplayDataWrite);
FUNCTION_BUILTIN(F_MplayDataRead);
FUNCTION_BUILTIN(F_MplayDataMode);
FUNCTION_BUILTIN(F_MplayMessageSend);
FUNCTION_BUILTIN(F_MplayMessageSendGuaranteed);
FUNCTION_BUILTIN(F_MplayMessageReceive);
FUNCTION_BUILTIN(F_MplayMessageId);
FUNCTION_BUILTIN(F_MplayMessageValue);
FUNCTION_BUILTIN(F_MplayMessagePlayer);
FUNCTION_BUILTIN(F_MplayMessageName);
FUNCTION_BUILTIN(F_MplayMessageCount);
FUNCTION_BUILTIN(F_MplayMessageClear);
FUNCTION_BUILTIN(F_MplayIpaddress);
