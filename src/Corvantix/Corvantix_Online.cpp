/*
 * Hands out a table of Steam and store functions, static so that the returned pointer outlives the
 * call.
 */
#include "Corvantix/Corvantix_Online.h"

#include "Function/Function_IAP.h"
#include "Function/Function_Steam.h"
#include "Steam/Steam.h"

const OnlineDriver* Online_Driver()
{
    static constexpr OnlineDriver kTable = {Steam_RunFrame, Steam_ShutdownApi, Function_SteamRegister,
                                            IAP_DispatchStoreEvents};
    return &kTable;
}
