/*
 * Connects the script engine to the rest of the program. One table answers its lookups of
 * resources, constants and names, another its questions about errors and ending the run; the
 * instance table comes from World_ScriptInstances, and the values' error report is set as a plain
 * function.
 */
#include "Corvantix/Corvantix_ScriptHost.h"

#include "Code/Code_Error.h"
#include "Function/Function_MediaInterface.h"
#include "Graphics/Graphics_Shader.h"
#include "Graphics_API/Graphics_Device.h"
#include "Object/Instance_World.h"
#include "Object/Object_ResourceFind.h"
#include "Option/Option_Main.h"
#include "Run/Run_State.h"
#include "Runner/Runner_Load.h"
#include "Script/Script_Host.h"
#include "Value/Value_Errors.h"

namespace {

// Designated initializers must follow the member order of ScriptWorldHost, and a member left out
// takes its default without an error.
constexpr ScriptWorldHost kWorld = {
    .objectFind = Object_Find,
    .spriteFind = Sprite_Find,
    .soundFind = Sound_Find,
    .audioFind = Audio_FindByName,
    .backgroundFind = Background_Find,
    .pathFind = Path_Find,
    .fontFind = Font_Find,
    .timelineFind = TimeLine_Find,
    .roomFind = Room_Find,
    .shaderFind = Shader_Find,
    .constantCount = Option_ConstantCount,
    .constantName = Option_ConstantName,
    .constantValue = Option_ConstantValue,
    .registerOsConstants = Zuka_RegisterOsConstants,
    .eventName = Event_GetName,
    .objectName = Object_GetName,
    .timelineName = TimeLine_GetName,
    .gameString = Runner_GetString,
};

constexpr ScriptGameEndHost kGameEnd = {
    .abortOnAllErrors = Option_AbortOnAllErrors,
    .reportUnsetVariables = Option_ReportUnsetVariables,
    .isRunning = Run_IsRunning,
    .requestEnd = Run_RequestEnd,
    .clearInput = IO_Clear,
    .leaveFullscreen = Graphics::LeaveFullscreenForDialog,
};

}  // namespace

void Corvantix_InstallScriptHost()
{
    g_ScriptWorld.Install(&kWorld);
    g_ScriptInstances.Install(World_ScriptInstances());
    g_ScriptGameEnd.Install(&kGameEnd);
    // Run-time errors raised in value code end up in Error_RuntimeFatalText from here on.
    Value_SetErrorReport(Error_RuntimeFatalText);
}
