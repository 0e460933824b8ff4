// Socket of the online services: Steam's per-step and shutdown calls, the delivery of in-app
// purchase events, and the registration of the Steam builtin family. The stand-in answers as absent
// Steam and an absent store, and registers no builtins.
#pragma once

#include "Services/Services_Socket.h"

struct OnlineDriver {
    void (*steamUpdate)();
    void (*steamShutdown)();
    // Builtin family, registered in the builtin table's order.
    void (*initSteamFunctions)();
    // Open the asynchronous pass.
    void (*iapDispatchEvents)();
};

extern CSocket<OnlineDriver> g_OnlineDriver;

inline void Steam_Update()
{
    g_OnlineDriver->steamUpdate();
}
inline void Steam_Shutdown()
{
    g_OnlineDriver->steamShutdown();
}
inline void InitSteamFunctions()
{
    g_OnlineDriver->initSteamFunctions();
}
inline void IAP_DispatchEvents()
{
    g_OnlineDriver->iapDispatchEvents();
}
