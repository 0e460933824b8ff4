#include "Debug/Debug_Link.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "Base/Base_Console.h"
#include "Base/Base_DebugOutput.h"
#include "Debug/Debug_FormRows.h"
#include "Debug/Debug_FrameRate.h"
#include "Debug/Debug_LinkReply.h"
#include "Debug/Debug_LinkTurn.h"
#include "Debug/Debug_Profiler.h"
#include "Debug/SDL/Debug_WindowSDL.h"
#include "IO/IO_Shadow.h"
#include "Networking/ZKServer.h"
#include "Object/Instance_Main.h"
#include "Platform/MemoryManager.h"
#include "Room/Room_Main.h"
#include "Run/Run_Host.h"
#include "Run/Run_State.h"
#include "Runner/Runner_OptionsIni.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_ShownText.h"
#include "Support/Support_Timing.h"
#include "VM/VM_Debug.h"
#include "Value/Value_LiveArrays.h"
#include "Variable_World/Variable_RunGlobals.h"

namespace {

// The receive buffer the server is made with, and the longest wait of one turn of the paused loop.
constexpr size_t kLinkReceiveBuffer = 65536;
constexpr int kPausedWaitMs = 16;
// The announcement: its text and how often it goes (microseconds).
constexpr char kPingText[] = "CXS:Ping";
constexpr int64_t kPingEveryUs = 500000;
constexpr int kLeftButton = 1;

struct LinkState {
    std::unique_ptr<ZKServer> server;
    bool present = false;
    bool connected = false;
    std::unique_ptr<ZKSocket> ping;
    int64_t lastPing = 0;
    CFrameRateAverage frameRate;
    CDebugReplyBuffer reply;
};

LinkState& Link()
{
    static LinkState* link = new LinkState;  // serves until the process ends
    return *link;
}

std::mutex& PollLock()
{
    static std::mutex lock;
    return lock;
}

void DestroyPingSocket()
{
    LinkState& link = Link();
    if (link.ping != nullptr) {
        OutputConsole.Output("DebuggerDestroyIPSocket\n");
        link.ping.reset();
    }
}

void SetConnected(bool connected)
{
    Link().connected = connected;
    OutputConsole.Output(connected ? "Debugger connected\n" : "Debugger disconnected\n");
}

void Connected(ZKSocket*)
{
    DestroyPingSocket();
    SetConnected(true);
}

// The debugger left: its breakpoints go (their instructions written back) and the game runs.
void Disconnected(ZKSocket*)
{
    VM_RemoveBreakpoints();
    VM_ClearBreakpoints();
    VM_SetStepMode(VM_STEP_OFF);
    DebugLink_SetPaused(false);
    SetConnected(false);
}

// One whole request at the front of the bytes: handled and its reply sent. The bytes it used, 0
// while it has not all arrived, kNetDebugDrop for a size out of range, a field read past the
// request or a reply that cannot be sent.
size_t ReadMessage(ZKSocket* client, const uint8_t* bytes, size_t count)
{
    if (count < 16)
        return 0;
    const uint32_t command = Net_ReadWord(bytes + 8);
    size_t size = kDebugPlainRequestSize;
    if (DebugLink_IsPayloadCommand(command)) {
        const uint32_t total = Net_ReadWord(bytes + 12);
        if (total < kDebugMinPayloadRequest || total > kDebugMaxPayloadRequest)
            return kNetDebugDrop;
        size = total;
    }
    if (count < size)
        return 0;
    IBuffer* reply = &Link().reply;
    bool replied = false;
    if (!DebugLink_HandleRequest(bytes, size, reply, &replied))
        return kNetDebugDrop;
    // A reply that cannot be taken whole (a debugger that stopped reading) ends the link.
    if (replied && client->Send(reply->data, static_cast<size_t>(reply->position)) != reply->position)
        return kNetDebugDrop;
    return size;
}

constexpr ZKDebugLink kLinkNotices = {Connected, Disconnected, ReadMessage};

void Ping()
{
    LinkState& link = Link();
    const int64_t now = Timing_Time();
    if (now - link.lastPing <= kPingEveryUs)
        return;
    link.lastPing = now;
    const OptionsIniSettings& ini = g_OptionsIni;
    OutputConsole.Output("PingIP %s Port:%d\n", Support_ShownText(ini.debuggerAddress).c_str(), ini.debuggerPort);
    const int32_t sent = link.ping->SendUdpPacket(ini.debuggerAddress.c_str(), ini.debuggerPort,
                                                  reinterpret_cast<const uint8_t*>(kPingText), sizeof kPingText - 1);
    DebugConsole.Output("---sent= %d\n", sent);
}

// While paused: a press of the left button (as the window reported it) picks the instance under
// the mouse for the debugger to ask about.
void PickInstanceUnderMouse()
{
    static bool s_leftHeld = false;
    const bool held = g_IOShadow.buttonDown[kLeftButton] != 0;
    if (held == s_leftHeld)
        return;
    s_leftHeld = held;
    if (!held)
        return;
    const CGameInstance* picked = DebugForm_InstanceUnderMouse();
    DebugLink_SetPickedInstance(picked != nullptr ? picked->i_id : -1);
}

// One poll of the server with the code's own instruction words in place: one turn of the link.
void PollServer()
{
    LinkState& link = Link();
    if (link.server == nullptr)
        return;
    VM_RemoveBreakpoints();
    {
        const CDebugTurn turn;
        link.server->Poll();
    }
    VM_ApplyBreakpoints();
}

}  // namespace

bool DebugLink_IsPayloadCommand(uint32_t command)
{
    switch (command) {
    case DEBUG_INSTANCES:
    case DEBUG_BREAKPOINTS:
    case DEBUG_WATCHES:
    case DEBUG_ARRAYS:
    case DEBUG_DATA_STRUCTURES:
    case DEBUG_BUFFERS:
    case DEBUG_SET_VALUE:
        return true;
    default:
        return false;
    }
}

void DebugLink_Create()
{
    LinkState& link = Link();
    link.server = std::make_unique<ZKServer>();
    link.server->SetDebugLink(&kLinkNotices);
    link.present = true;
    // Array references the debugger sends back are checked against the arrays made from now on.
    Value_TrackLiveArrays(true);
}

bool DebugLink_Open()
{
    LinkState& link = Link();
    if (link.server == nullptr)
        return false;
    // A debugger on another machine is named by "debugIP"; otherwise only this machine's.
    const bool loopback = g_OptionsIni.debuggerAddress.empty();
    link.server->SetLoopbackOnly(loopback);
    if (link.server->Start(0, g_OptionsIni.debugServerPort, 1, true) != 0)
        return false;
    OutputConsole.Output("Debug server listening on %s:%d\n", loopback ? "127.0.0.1" : "0.0.0.0",
                         link.server->Port());
    return true;
}

void DebugLink_Destroy()
{
    LinkState& link = Link();
    std::lock_guard<std::mutex> hold(PollLock());
    DestroyPingSocket();
    if (link.connected) {
        VM_RemoveBreakpoints();
        VM_ClearBreakpoints();
        link.connected = false;
    }
    link.server.reset();
    link.present = false;
    Value_TrackLiveArrays(false);
}

bool DebugLink_IsPresent()
{
    return Link().present;
}

int32_t DebugLink_Port()
{
    const LinkState& link = Link();
    return link.server != nullptr ? link.server->Port() : -1;
}

void DebugLink_CreatePingSocket()
{
    LinkState& link = Link();
    if (g_OptionsIni.debuggerAddress.empty())
        return;
    OutputConsole.Output("DebuggerCreateIPSocket\n");
    auto socket = std::make_unique<ZKSocket>(1);
    if (socket->OpenHandle() == 0 && socket->Handle() >= 0)
        link.ping = std::move(socket);
}

bool DebugLink_IsConnected()
{
    return Link().connected;
}

void DebugLink_SetPaused(bool paused)
{
    Debug_Profiler().SetPaused(paused);
    g_Run.paused = paused ? 1 : 0;
    if (!paused && g_RunHost->windowHandle != nullptr)
        DebugWindow_RaiseGame(g_RunHost->windowHandle());
}

void DebugLink_StepCommand(int32_t kind)
{
    if (kind < VM_STEP_INTO || kind > VM_STEP_OUT)
        return;
    VM_SetStepMode(kind);
    g_Run.paused = 0;
}

void DebugLink_Tick()
{
    LinkState& link = Link();
    if (link.server == nullptr)
        return;
    {
        // The keep-alive thread skips a turn while the main thread polls, and the reverse.
        std::unique_lock<std::mutex> hold(PollLock(), std::try_to_lock);
        if (!hold.owns_lock())
            return;
        PollServer();
    }
    if (g_Run.waitingForDebugger && !g_Run.paused) {
        g_Run.waitingForDebugger = 0;
        if (Room_Exists(Room_First()))
            Run_RoomStart(Room_First(), true);
        g_Run.paused = 0;
    }
    if (link.ping != nullptr)
        Ping();
    if (g_Run.paused) {
        PickInstanceUnderMouse();
        return;
    }
    link.frameRate.Count(g_VariableRun.fpsReal);
}

int32_t DebugLink_PausedLoop()
{
    LinkState& link = Link();
    VM_ClearBreakRequest();
    g_Run.paused = 1;
    while (link.server != nullptr) {
        PickInstanceUnderMouse();
        Support_PumpMessages();
        // A restart or a closed window leaves the loop: the game goes its way.
        if (g_Run.runFlag == 0 || g_Run.pendingRoom != ROOM_NONE)
            return 0;
        link.server->Wait(kPausedWaitMs);
        {
            std::lock_guard<std::mutex> hold(PollLock());
            const CDebugTurn turn;
            link.server->Poll();
        }
        if (VM_GetStepMode() != VM_STEP_OFF)
            return 1;
        if (!g_Run.paused)
            return 0;
    }
    return 0;
}

int32_t DebugLink_TakeFrameRate()
{
    return Link().frameRate.Take();
}

uint32_t DebugLink_MemoryInUse()
{
    const LinkState& link = Link();
    int64_t used = MemoryManager::TotalUsed() - static_cast<int64_t>(kLinkReceiveBuffer) - link.reply.size -
                   static_cast<int64_t>(kDebugOutputLimit);
    used = std::clamp<int64_t>(used, 0, UINT32_MAX);
    return static_cast<uint32_t>(used);
}
