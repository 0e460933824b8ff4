/*
 * Fills the hooks through which lower layers call up into this program. Three constant tables here
 * bind plain functions by position; the other tables come from getter functions or, for the script
 * engine, from Corvantix_InstallScriptHost. Corvantix_Main makes the call before its game loop, so
 * a restarted game runs on the tables already installed.
 */
#include "Corvantix/Corvantix_Hosts.h"

#include "Base/Base_GraphicsHost.h"
#include "Code/Code_Compiled.h"
#include "Corvantix/Corvantix_CommandLine.h"
#include "Corvantix/Corvantix_Online.h"
#include "Corvantix/Corvantix_ScriptHost.h"
#include "Corvantix/Corvantix_Window.h"
#include "Corvantix/Runner_Functions.h"
#include "Corvantix/Runner_Start.h"
#include "Dialog/Dialog_Form.h"
#include "Debug/Debug_Driver.h"
#include "Dialog/ImGui/Dialog_DriverImGui.h"
#include "Function/Function_MediaInterface.h"
#include "Function/Function_Shader.h"
#include "Graphics/Graphics_Interface.h"
#include "Graphics_API/Graphics_Device.h"
#include "LoadSave/LoadSave_Host.h"
#include "Networking/Networking_Driver.h"
#include "Physics/Physics_Driver.h"
#include "Services/Extension.h"
#include "Run/Run_ExtensionPasses.h"
#include "Run/Run_Host.h"
#include "Runner/Runner_Folders.h"

namespace {

// Entries bind by position: a swap of two with the same type would still compile.
constexpr BaseGraphicsHost kGraphics{GR_Window_GetCaption, Graphics::LeaveFullscreenForDialog,
                                     Graphics::CreateTextureFromMemory};

constexpr LoadSaveHost kFolders{Win32_GetGameDirectory, Win32_GetSaveDirectory, FileDialog_IsPickedOpenPath,
                                FileDialog_IsPickedSavePath};

// Lets Run code reach the window, builtin registration and game change without including their
// headers; InitCVLFunctions is called through this table.
constexpr RunHost kProgram{Zuka_Step,     Zuka_RunQueuedCallbacks, InitCVLFunctions, Zuka_RegisterOsVariables,
                           Window_Exists, Window_Handle,           Window_HasFocus,  Runner_GameChangeRequested,
                           Runner_Exit,   Runner_RequestGameChange};

}  // namespace

void Corvantix_InstallHosts()
{
    // The tables have static storage, so their addresses stay valid after this function returns.
    g_BaseGraphicsHost.Install(&kGraphics);
    g_LoadSaveHost.Install(&kFolders);
    g_RunHost.Install(&kProgram);
    Corvantix_InstallScriptHost();
    g_DialogFormDriver.Install(DialogForms_ImGuiDriver());
    g_PhysicsDriver.Install(Physics_Driver());
    g_ShaderDriver.Install(Shader_Driver());
    g_NetworkDriver.Install(Networking_Driver());
    g_OnlineDriver.Install(Online_Driver());
    g_ExtensionDriver.Install(Run_ExtensionDriver());
    // The debugger serves the runner; a game compiled into its program (veldora) runs without one.
    if (Code_GetCompiledProgram() == nullptr)
        g_DebugDriver.Install(Debug_Driver());
}
