// Socket of networking and the online services: the per-step and shutdown calls of sockets,
// Steam and in-app purchases, and the registration of their builtin families. The stand-in has no
// sockets or services and registers no builtins.
#pragma once

#include "Services/Services_Socket.h"

struct NetworkDriver {
    // Once a step: servers accept and read, other sockets read and dispatch.
    void (*process)();
    // Destroys every socket-table entry.
    void (*shutdown)();
    void (*steamUpdate)();
    void (*steamShutdown)();
    // Open the asynchronous pass.
    void (*iapDispatchEvents)();
    // Builtin families, registered in the builtin table's order.
    void (*initNetworkFunctions)();
    void (*initSteamFunctions)();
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
inline void Steam_Update()
{
    g_NetworkDriver->steamUpdate();
}
inline void Steam_Shutdown()
{
    g_NetworkDriver->steamShutdown();
}
inline void IAP_DispatchEvents()
{
    g_NetworkDriver->iapDispatchEvents();
}
inline void InitNetworkFunctions()
{
    g_NetworkDriver->initNetworkFunctions();
}
inline void InitSteamFunctions()
{
    g_NetworkDriver->initSteamFunctions();
}
