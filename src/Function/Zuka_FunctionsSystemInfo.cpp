// What a game may ask of its configuration and the machine: the configuration name, the user's
// language and region, and whether the network is connected.
#include "Function/Zuka_FunctionsService.h"
#include "Function/Zuka_Host.h"

#include <string_view>

#include "Runner/Runner_GameInfo.h"

FUNCTION_BUILTIN(F_Zuka_GetConfig)
{
    Function_SetText(result, "");
    if (!Function_ArgCountIs(argc, 0))
        return;
    const std::string& name = g_GameInfo.configName;
    Function_SetText(result, std::string_view(name).starts_with("Default") ? std::string_view("ZUKA_PAID")
                                                                             : std::string_view(name));
}

FUNCTION_BUILTIN(F_OsGetLanguage)
{
    Function_SetText(result, Platform_GetLanguage());
}

FUNCTION_BUILTIN(F_OsGetRegion)
{
    Function_SetText(result, Platform_GetRegion());
}

FUNCTION_BUILTIN(F_OsIsNetworkConnected)
{
    Function_SetFlag(result, Platform_IsNetworkConnected());
}
