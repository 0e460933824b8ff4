// The network builtins: sockets and servers over the socket table, connects with the runner
// handshake, framed and raw sends, broadcasts, datagrams and name resolution.
#pragma once

#include "Function/Function_Args.h"

// Empties the socket table, then registers the family in its order.
void Network_RegisterFunctions();

FUNCTION_BUILTIN(F_NetworkCreateSocket);
FUNCTION_BUILTIN(F_NetworkCreateServer);
FUNCTION_BUILTIN(F_NetworkConnect);
FUNCTION_BUILTIN(F_NetworkConnectRaw);
FUNCTION_BUILTIN(F_NetworkSendPacket);
FUNCTION_BUILTIN(F_NetworkSendRaw);
FUNCTION_BUILTIN(F_NetworkSendBroadcast);
FUNCTION_BUILTIN(F_NetworkSendUdp);
FUNCTION_BUILTIN(F_NetworkResolve);
FUNCTION_BUILTIN(F_NetworkReceivePacket);
FUNCTION_BUILTIN(F_NetworkDestroy);
FUNCTION_BUILTIN(F_NetworkSetTimeout);
