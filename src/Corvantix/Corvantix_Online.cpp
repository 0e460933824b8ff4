// The online services the program plugs into their socket: the store's events are delivered by the
// in-app purchase family; Steam keeps the stand-in's entries.
#include "Corvantix/Corvantix_Online.h"

#include "Function/Function_IAP.h"

const OnlineDriver* Online_Driver()
{
    static const OnlineDriver table = [] {
        OnlineDriver online = *g_OnlineDriver.StandIn();
        online.iapDispatchEvents = IAP_DispatchStoreEvents;
        return online;
    }();
    return &table;
}
