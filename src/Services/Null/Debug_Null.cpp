// Stand-ins for the debugger, networking and online services until they exist; each definition
// moves to its component when that is built. No debugger, form, profiler, socket, Steam, purchase
// or push layer runs.
#include "Services/Debug.h"

void DebugServer::Create() {}
bool DebugServer::Open()
{
    return false;
}
void DebugServer::Destroy() {}
bool DebugServer_IsPresent()
{
    return false;
}

void Debug_CreatePingSocket() {}
void Debug_Tick() {}
bool Debug_IsConnected()
{
    return false;
}
int32_t Debug_PausedLoop()
{
    return 0;
}
void Debug_WriteString(IBuffer*, const char*) {}
void Debug_WriteFunctions(IBuffer*) {}
void Debug_StepCommand(int32_t) {}
void Debug_SetBreakpoints(const uint8_t*, size_t) {}
void Debug_SendInstances(IBuffer*, IBuffer*) {}
void Debug_SendDataStructures(IBuffer*, IBuffer*) {}
void Debug_SetValue(IBuffer*, IBuffer*) {}
void Debug_RunWatchCode(const char*, VMBuffer*, ScriptValue*) {}

void DebugForm::Create() {}
void DebugForm::Update() {}
void DebugForm::Close() {}
void DebugForm::Hide() {}
void DebugForm::UpdateWatches() {}
void DebugForm::FilterMessage(const SDL_Event*) {}
bool DebugForm_Exists()
{
    return false;
}
void Debug_EchoToForm(const char*) {}

void Profiler::Init() {}
void Profiler::Free() {}
void Profiler::BeginFrame() {}
void Profiler::EndFrame() {}
bool Profiler::IsEnabled()
{
    return false;
}
void Profiler::Enter(int32_t, int32_t) {}
void Profiler::Leave() {}
void Profiler::SetPaused(bool) {}

void Network_Process() {}
void Network_Shutdown() {}
void Steam_Update() {}
void Steam_Shutdown() {}
void IAP_DispatchEvents() {}
void Push_ProcessEvents() {}

void InitNetworkFunctions() {}
void InitSteamFunctions() {}
void InitPushFunctions() {}
void InitWin8Functions() {}
