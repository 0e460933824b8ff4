// Socket of networking: the per-step and shutdown calls of sockets and the registration of the
// network builtin family. The stand-in has no sockets and registers no builtins.
#pragma once

#include "Services/Services_Socket.h"

struct NetworkDriver {
    // Once a step: servers accept and read, other sockets read and dispatch.
    void (*process)();
    // Destroys every socket-table entry.
    void (*shutdown)();
    // The network builtin family, registered in the builtin table's order.
    void (*initNetworkFunctions)();
};

extern CSocket<NetworkDriver> g_NetworkDriver;

inline void Network_Process()
{
    g_NetworkDriver->process();
}
inline void Network_Shutdown()
{
    g_NetworkDriver->shutdown();
}
inline void InitNetworkFunctions()
{
    g_NetworkDriver->initNetworkFunctions();
}
