// Socket of the debugger: the remote debugger's server and link, the local debug form and the
// profiler. The stand-in runs no debugger: nothing connects, no form exists, profiling is off.
#pragma once

#include "Services/Services_Socket.h"

#include <cstddef>
#include <cstdint>

class IBuffer;
struct ScriptValue;
struct VMBuffer;
union SDL_Event;

struct DebugDriver {
    // Remote debugger. serverCreate makes the server object (64 KB receive buffer) and marks the
    // server present; serverOpen starts it on TCP port 6502 for at most one client.
    void (*serverCreate)();
    bool (*serverOpen)();
    void (*serverDestroy)();
    bool (*serverIsPresent)();
    // Makes the UDP socket that announces the game to the debugger address of "options.ini".
    void (*createPingSocket)();
    // Once a frame while the server exists, also while paused.
    void (*tick)();
    bool (*isConnected)();
    // Runs while the debugger holds the game paused; 1 when it asked for a single step, else 0.
    int32_t (*pausedLoop)();
    // u32 length including the terminating zero, then the bytes; nullptr is written as "<null>".
    void (*writeString)(IBuffer* packet, const char* text);
    // The function section of the game-structure packet.
    void (*writeFunctions)(IBuffer* packet);
    void (*stepCommand)(int32_t kind);  // 0 into, 1 over, 2 out
    void (*setBreakpoints)(const uint8_t* message, size_t size);
    void (*sendInstances)(IBuffer* request, IBuffer* reply);
    void (*sendDataStructures)(IBuffer* request, IBuffer* reply);
    void (*setValue)(IBuffer* request, IBuffer* reply);
    // Runs one watch's bytecode and leaves its value in result.
    void (*runWatchCode)(const char* text, VMBuffer* code, ScriptValue* result);

    // Local debug form; filterMessage gets the form's keyboard and mouse shortcuts from the
    // message pump in debug mode.
    void (*formCreate)();
    void (*formUpdate)();
    void (*formClose)();
    void (*formHide)();
    void (*formUpdateWatches)();
    void (*formFilterMessage)(const SDL_Event* message);
    bool (*formExists)();
    // Adds a console line to the form's message list.
    void (*echoToForm)(const char* line);

    // Profiler of the remote debugger: enter and leave are called only while it is active; enter
    // starts a timed section for the key (category, id), leave ends the innermost one.
    void (*profilerInit)();
    void (*profilerFree)();
    void (*profilerBeginFrame)();
    void (*profilerEndFrame)();
    // The profiler's on-flag, read in place: every script and builtin call asks it.
    const bool* profilerActive;
    void (*profilerEnter)(int32_t category, int32_t id);
    void (*profilerLeave)();
    void (*profilerSetPaused)(bool paused);
};

extern CSocket<DebugDriver> g_DebugDriver;

class DebugServer {
public:
    static void Create() { g_DebugDriver->serverCreate(); }
    static bool Open() { return g_DebugDriver->serverOpen(); }
    static void Destroy() { g_DebugDriver->serverDestroy(); }
};

inline bool DebugServer_IsPresent()
{
    return g_DebugDriver->serverIsPresent();
}
inline void Debug_CreatePingSocket()
{
    g_DebugDriver->createPingSocket();
}
inline void Debug_Tick()
{
    g_DebugDriver->tick();
}
inline bool Debug_IsConnected()
{
    return g_DebugDriver->isConnected();
}
inline int32_t Debug_PausedLoop()
{
    return g_DebugDriver->pausedLoop();
}
inline void Debug_WriteString(IBuffer* packet, const char* text)
{
    g_DebugDriver->writeString(packet, text);
}
inline void Debug_WriteFunctions(IBuffer* packet)
{
    g_DebugDriver->writeFunctions(packet);
}
inline void Debug_StepCommand(int32_t kind)
{
    g_DebugDriver->stepCommand(kind);
}
inline void Debug_SetBreakpoints(const uint8_t* message, size_t size)
{
    g_DebugDriver->setBreakpoints(message, size);
}
inline void Debug_SendInstances(IBuffer* request, IBuffer* reply)
{
    g_DebugDriver->sendInstances(request, reply);
}
inline void Debug_SendDataStructures(IBuffer* request, IBuffer* reply)
{
    g_DebugDriver->sendDataStructures(request, reply);
}
inline void Debug_SetValue(IBuffer* request, IBuffer* reply)
{
    g_DebugDriver->setValue(request, reply);
}
inline void Debug_RunWatchCode(const char* text, VMBuffer* code, ScriptValue* result)
{
    g_DebugDriver->runWatchCode(text, code, result);
}

class DebugForm {
public:
    static void Create() { g_DebugDriver->formCreate(); }
    static void Update() { g_DebugDriver->formUpdate(); }
    static void Close() { g_DebugDriver->formClose(); }
    static void Hide() { g_DebugDriver->formHide(); }
    static void UpdateWatches() { g_DebugDriver->formUpdateWatches(); }
    static void FilterMessage(const SDL_Event* message) { g_DebugDriver->formFilterMessage(message); }
};

inline bool DebugForm_Exists()
{
    return g_DebugDriver->formExists();
}
inline void Debug_EchoToForm(const char* line)
{
    g_DebugDriver->echoToForm(line);
}

class Profiler {
public:
    static void Init() { g_DebugDriver->profilerInit(); }
    static void Free() { g_DebugDriver->profilerFree(); }
    static void BeginFrame() { g_DebugDriver->profilerBeginFrame(); }
    static void EndFrame() { g_DebugDriver->profilerEndFrame(); }
    // Off under the stand-in, known without a call: every event run and builtin call asks.
    static bool IsEnabled()
    {
        return *g_DebugDriver->profilerActive;
    }
    static void Enter(int32_t category, int32_t id) { g_DebugDriver->profilerEnter(category, id); }
    static void Leave() { g_DebugDriver->profilerLeave(); }
    static void SetPaused(bool paused) { g_DebugDriver->profilerSetPaused(paused); }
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
