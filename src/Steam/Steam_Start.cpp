// Start, per-frame delivery and end of Steam: the app id file, the library, the interfaces and the
// callbacks of every part, polled through the library's manual dispatch.
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/Base_Console.h"
#include "Runner/Runner_Folders.h"
#include "Runner/Runner_GameInfo.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Internal.h"
#include "Steam/Steam_Library.h"
#include "Support/Support_ShownText.h"

// Holds the Steam state that the other parts read, and drives its life from start to end.
// Steam_Init loads the library, starts the API, takes the interfaces and lets each part register;
// only then is the state marked initialised. From there Steam_RunFrame pulls messages and Dispatch
// hands each one to its handler by callback number. Steam_ShutdownApi runs the way back, ending
// with the library's unload. A failed start is remembered, and later calls of Steam_Init are then
// turned away.
SteamState g_Steam;

namespace {

// Most messages taken in one frame: a library that never runs dry cannot hold the frame.
constexpr int32_t kMaxMessagesPerFrame = 4096;

// The id as decimal text, no line end, in "steam_appid.txt" beside the program.
void WriteAppIdFile(int32_t appId)
{
    const std::string path = Win32_GetProgramDirectory() + "steam_appid.txt";
    DebugConsole.Output("steamfile:%s\n", Support_ShownText(path).c_str());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        // Not fatal: Steam_Init goes on without the file.
        DebugConsole.Output("Failed to open %s\n", Support_ShownText(path).c_str());
        return;
    }
    std::fprintf(file, "%d", appId);
    std::fclose(file);
}

// Runs the handler with the message's record when it is exactly the record expected; false otherwise.
template <class Record, void (*Handler)(const Record&)>
bool Route(const CallbackMsg_t& message)
{
    // The size must match exactly, since the copy below reads sizeof(Record) bytes from the
    // library's buffer.
    if (message.m_pubParam == nullptr || message.m_cubParam != static_cast<int32_t>(sizeof(Record)))
        return false;
    Record record;
    // The handler works on a copy, which is properly aligned whatever the alignment of the
    // library's buffer.
    std::memcpy(&record, message.m_pubParam, sizeof(Record));
    Handler(record);
    return true;
}

bool Route(const CallbackMsg_t& message)
{
    switch (message.m_iCallback) {
    case kSteamGameOverlayActivated:
        return Route<GameOverlayActivated_t, Steam_OnOverlayActivated>(message);
    case kSteamUserStatsReceived:
        return Route<UserStatsReceived_t, Steam_OnStatsReceived>(message);
    case kSteamUserStatsStored:
        return Route<UserStatsStored_t, Steam_OnStatsStored>(message);
    case kSteamUserAchievementStored:
        return Route<UserAchievementStored_t, Steam_OnAchievementStored>(message);
    case kSteamScreenshotRequested:
        return Route<ScreenshotRequested_t, Steam_OnScreenshotRequested>(message);
    case kSteamCallCompleted:
        return Route<SteamAPICallCompleted_t, Steam_CallCompleted>(message);
    default:
        return false;
    }
}

void Dispatch(const CallbackMsg_t& message)
{
    // Covers both an unknown callback number and a known one whose record is null or of the wrong
    // size.
    if (!Route(message))
        DebugConsole.Output("Steam: dropped callback %d of %d bytes\n", message.m_iCallback, message.m_cubParam);
}

// Runs after SteamAPI_Init succeeded and before the parts register, because they already use these
// pointers. An interface may be null; its users test for that.
void TakeInterfaces()
{
    SteamFlatApi& api = g_Steam.api;
    g_Steam.pipe = api.SteamAPI_GetHSteamPipe();
    g_Steam.user = api.SteamAPI_SteamUser_v023();
    g_Steam.friends = api.SteamAPI_SteamFriends_v017();
    g_Steam.utils = api.SteamAPI_SteamUtils_v010();
    g_Steam.userStats = api.SteamAPI_SteamUserStats_v012();
    g_Steam.storage = api.SteamAPI_SteamRemoteStorage_v016();
    g_Steam.screenshots = api.SteamAPI_SteamScreenshots_v003();
}

void Fail(const char* reason)
{
    g_Steam.startFailed = true;
    if (reason != nullptr)
        DebugConsole.Output("SteamInit failed: %s\n", reason);
    // The entry points are cleared before the unload so that none is left pointing into a library
    // that is gone.
    g_Steam.api = SteamFlatApi{};
    Steam_LibraryUnload();
}

}  // namespace

void Steam_Init()
{
    if (g_Steam.initialised || g_Steam.startFailed) {
        DebugConsole.Output("Steam already initialised\n");
        return;
    }
    const int32_t appId = static_cast<int32_t>(g_GameInfo.steamAppId);
    // An id of 0 leaves Steam off without marking a failure. A negative id skips the id file but
    // still starts Steam.
    if (appId == 0)
        return;
    if (appId > 0)
        WriteAppIdFile(appId);
    DebugConsole.Output("Steam_Init\n");
    const char* reason = nullptr;
    if (!Steam_LibraryLoad(&g_Steam.api, &reason)) {
        Fail(reason);
        return;
    }
    if (!g_Steam.api.SteamAPI_Init()) {
        DebugConsole.Output("SteamAPI_Init() failed\n");
        Fail("Steam must be running to play this game (SteamAPI_Init() failed)");
        return;
    }
    g_Steam.api.SteamAPI_ManualDispatch_Init();
    TakeInterfaces();
    Steam_RegisterUserStatCallbacks();
    Steam_RegisterRemoteStorageCallbacks();
    Steam_RegisterScreenshotCallback();
    Steam_RegisterOverlayCallback();
    // Set last, so Steam_RunFrame delivers nothing until every part has reset its state.
    g_Steam.initialised = true;
}

bool Steam_IsInitialised()
{
    return g_Steam.initialised;
}

void Steam_RunFrame()
{
    if (!g_Steam.initialised)
        return;
    SteamFlatApi& api = g_Steam.api;
    api.SteamAPI_ManualDispatch_RunFrame(g_Steam.pipe);
    CallbackMsg_t message{};
    // The limit is tested first: at 4096 no further message is taken, so none is left without its
    // matching free. The rest wait for the next frame.
    for (int32_t taken = 0; taken < kMaxMessagesPerFrame && api.SteamAPI_ManualDispatch_GetNextCallback(g_Steam.pipe, &message);
         ++taken) {
        Dispatch(message);
        api.SteamAPI_ManualDispatch_FreeLastCallback(g_Steam.pipe);
    }
    Steam_RunRefusedCalls();
    // After the messages, so statistics that became ready in this frame can be stored in the same
    // frame.
    Steam_StoreStatsIfPending();
}

void Steam_ShutdownApi()
{
    if (!g_Steam.initialised)
        return;
    DebugConsole.Output("Steam_Shutdown\n");
    // Waiting results are dropped while the library is still loaded and g_Steam still holds its
    // entry points.
    Steam_FreeLeaderboards();
    Steam_FreeRemoteStorage();
    Steam_FreeScreenshotCallback();
    Steam_FreeOverlayCallback();
    Steam_CallsClear();
    g_Steam.api.SteamAPI_Shutdown();
    // The failure mark survives the reset, while initialised goes back to false.
    const bool startFailed = g_Steam.startFailed;
    g_Steam = SteamState{};
    g_Steam.startFailed = startFailed;
    Steam_LibraryUnload();
}
