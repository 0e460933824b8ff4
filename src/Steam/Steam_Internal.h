// What the files of the Steam layer share: the resolved library, the interfaces, the call results
// and the registration of each part's callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "Steam/Steam_FlatApi.h"

struct SteamState {
    SteamFlatApi api;
    HSteamPipe pipe = 0;
    ISteamUser* user = nullptr;
    ISteamFriends* friends = nullptr;
    ISteamUtils* utils = nullptr;
    ISteamUserStats* userStats = nullptr;
    ISteamRemoteStorage* storage = nullptr;
    ISteamScreenshots* screenshots = nullptr;
    bool initialised = false;
    bool startFailed = false;
};

extern SteamState g_Steam;

// A call whose result arrives later: set on the call handle the library answered, it runs its
// handler once when that call completes (with the IO-failure flag). Setting a new handle drops
// the pending one; destroying it drops it too. A handle of 0 (a call the library refused at once)
// runs the handler as an IO failure in the next frame, so every call ends.
class CSteamCallResult {
public:
    using Handler = std::function<void(const void* record, bool ioFailure)>;

    CSteamCallResult(int32_t callbackId, uint32_t recordSize) : m_callbackId(callbackId), m_recordSize(recordSize) {}
    ~CSteamCallResult() { Cancel(); }
    CSteamCallResult(const CSteamCallResult&) = delete;
    CSteamCallResult& operator=(const CSteamCallResult&) = delete;

    void Set(SteamAPICall_t handle, Handler handler);
    void Cancel();
    bool Pending() const { return m_handle != 0 || m_refused; }

private:
    friend void Steam_CallCompleted(const SteamAPICallCompleted_t& done);
    friend void Steam_CallsClear();
    friend void Steam_RunRefusedCalls();

    int32_t m_callbackId;
    uint32_t m_recordSize;
    SteamAPICall_t m_handle = 0;
    bool m_refused = false;
    Handler m_handler;
};

// Calls of one kind made one after another, each kept until its result ran.
class CSteamCalls {
public:
    CSteamCallResult* New(int32_t callbackId, uint32_t recordSize);
    void Forget(CSteamCallResult* call);
    void Clear() { m_calls.clear(); }

private:
    std::list<std::unique_ptr<CSteamCallResult>> m_calls;
};

// Fetches the result of a completed call and runs its pending handler; a completion for no pending
// call, or of another record than the one awaited, is dropped with a console line.
void Steam_CallCompleted(const SteamAPICallCompleted_t& done);
// Runs the handlers of the calls the library refused at once (handle 0) as IO failures.
void Steam_RunRefusedCalls();
// Drops every pending call (shutdown).
void Steam_CallsClear();

// The library's answer as text: "" for none.
inline const char* Steam_Text(const char* text)
{
    return text != nullptr ? text : "";
}

// Each part's callbacks, registered in the start's order and freed in the shutdown's.
void Steam_RegisterUserStatCallbacks();
void Steam_RegisterRemoteStorageCallbacks();
void Steam_RegisterScreenshotCallback();
void Steam_RegisterOverlayCallback();
void Steam_FreeLeaderboards();  // the user-stats callbacks and the queued leaderboard requests
void Steam_FreeUserStatCallbacks();
void Steam_FreeRemoteStorage();
void Steam_FreeScreenshotCallback();
void Steam_FreeOverlayCallback();

// Callback handlers, reached only from the frame's dispatch while Steam is initialised.
void Steam_OnOverlayActivated(const GameOverlayActivated_t& result);
void Steam_OnStatsReceived(const UserStatsReceived_t& result);
void Steam_OnStatsStored(const UserStatsStored_t& result);
void Steam_OnAchievementStored(const UserAchievementStored_t& result);
void Steam_OnScreenshotRequested(const ScreenshotRequested_t& request);

// The per-frame store of changed statistics.
void Steam_StoreStatsIfPending();
