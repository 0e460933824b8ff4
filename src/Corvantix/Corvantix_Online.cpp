#include "Corvantix/Corvantix_Online.h"

#include "Function/Function_Steam.h"
#include "Steam/Steam.h"

const OnlineDriver* Online_Driver()
{
    // The store's delivery stays the stand-in's until a store is built.
    static const OnlineDriver table = {Steam_RunFrame, Steam_ShutdownApi, Function_SteamRegister,
                                       g_OnlineDriver.StandIn()->iapDispatchEvents};
    return &table;
}
