// What the rest of the engine uses of the debugger, networking and online services: the remote
// debugger's server and link, the local debug form, the console echo, the profiler, and the
// per-step and shutdown calls of networking, Steam, in-app purchases and push notifications.
#pragma once

#include <cstddef>
#include <cstdint>

#include <string>

class IBuffer;
struct ScriptValue;
struct VMBuffer;
union SDL_Event;

// ---------------------------------------------------------------------------------------------
// Remote debugger

class DebugServer {
public:
    // Makes the server object (64 KB receive buffer) and marks the server present.
    static void Create();
    // Starts it on TCP port 6502 for at most one client.
    static bool Open();
    static void Destroy();
};
// Whether the debugger's server object exists.
bool DebugServer_IsPresent();

// Makes the UDP socket that announces the game to the debugger address of "options.ini".
void Debug_CreatePingSocket();
// Once a frame while the server exists, also while paused.
void Debug_Tick();
// Whether the authoring tool's debugger is connected.
bool Debug_IsConnected();
// Runs while the debugger holds the game paused; 1 when it asked for a single step, else 0.
int32_t Debug_PausedLoop();

// Console lines collected for the debugger: at most kDebugOutputLimit characters; a line that
// would take the text past that is dropped.
constexpr size_t kDebugOutputLimit = 32766;
void Debug_AppendOutput(const char* line);
// Hands the collected text over and empties it ("" when nothing was collected).
std::string Debug_TakeOutput();
// Writes the collected text as a string into the packet and empties it.
void Debug_WriteOutput(IBuffer* packet);
// The text of an error waiting to be sent while the error handler waits in the paused loop;
// nullptr clears it.
void Debug_SetLastError(const char* text);
// Writes the pending error text as a string ("" when none) and clears it.
void Debug_WriteLastError(IBuffer* packet);
// u32 length including the terminating zero, then the bytes; nullptr is written as "<null>".
void Debug_WriteString(IBuffer* packet, const char* text);
// The function section of the game-structure packet.
void Debug_WriteFunctions(IBuffer* packet);

// Debugger commands.
void Debug_StepCommand(int32_t kind);  // 0 into, 1 over, 2 out
void Debug_SetBreakpoints(const uint8_t* message, size_t size);
void Debug_SendInstances(IBuffer* request, IBuffer* reply);
void Debug_SendDataStructures(IBuffer* request, IBuffer* reply);
void Debug_SetValue(IBuffer* request, IBuffer* reply);
// Runs one watch's bytecode and leaves its value in result.
void Debug_RunWatchCode(const char* text, VMBuffer* code, ScriptValue* result);

// ---------------------------------------------------------------------------------------------
// Local debug form

class DebugForm {
public:
    static void Create();
    static void Update();
    static void Close();
    static void Hide();
    static void UpdateWatches();
    // The form's keyboard and mouse shortcuts, from the message pump in debug mode.
    static void FilterMessage(const SDL_Event* message);
};
// Whether the local debug form exists.
bool DebugForm_Exists();
// Adds a console line to the form's message list.
void Debug_EchoToForm(const char* line);

// ---------------------------------------------------------------------------------------------
// Profiler of the remote debugger

class Profiler {
public:
    static void Init();
    static void Free();
    static void BeginFrame();
    static void EndFrame();
    // Whether profiling is on; Enter and Leave are called only then.
    static bool IsEnabled();
    // Starts a timed section for the key (category, id); Leave ends the innermost one.
    static void Enter(int32_t category, int32_t id);
    static void Leave();
    static void SetPaused(bool paused);
};

// Times a section while profiling is on, closing it however the scope is left.
class ProfilerScope {
public:
    ProfilerScope(int32_t category, int32_t id) : m_active(Profiler::IsEnabled())
    {
        if (m_active)
            Profiler::Enter(category, id);
    }
    ~ProfilerScope()
    {
        if (m_active)
            Profiler::Leave();
    }
    ProfilerScope(const ProfilerScope&) = delete;
    ProfilerScope& operator=(const ProfilerScope&) = delete;

private:
    bool m_active;
};

// ---------------------------------------------------------------------------------------------
// Networking and online services

// Once a step: servers accept and read, other sockets read and dispatch.
void Network_Process();
// Destroys every socket-table entry.
void Network_Shutdown();
void Steam_Update();
void Steam_Shutdown();
// Open the asynchronous pass.
void IAP_DispatchEvents();
void Push_ProcessEvents();

// Builtin families.
void InitNetworkFunctions();
void InitSteamFunctions();
void InitPushFunctions();
void InitWin8Functions();
