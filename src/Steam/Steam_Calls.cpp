// Call results: the pending calls by handle, and the delivery of a completed call's record.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Base/Base_Console.h"
#include "Steam/Steam_Internal.h"

namespace {

std::unordered_map<SteamAPICall_t, CSteamCallResult*> s_pendingCalls;
// Calls refused at once, oldest first.
std::vector<CSteamCallResult*> s_refusedCalls;

// Runs the handler the call held with the record; the handler may set the call again or destroy it.
void RunHandler(CSteamCallResult::Handler handler, const void* record, bool ioFailure)
{
    if (handler)
        handler(record, ioFailure);
}

}  // namespace

void CSteamCallResult::Set(SteamAPICall_t handle, Handler handler)
{
    Cancel();
    m_handler = std::move(handler);
    if (handle == 0) {
        s_refusedCalls.push_back(this);
        m_refused = true;
        return;
    }
    // A library answering one handle twice: the older wait is dropped.
    auto [place, added] = s_pendingCalls.try_emplace(handle, this);
    if (!added) {
        place->second->m_handle = 0;
        place->second = this;
    }
    m_handle = handle;
}

void CSteamCallResult::Cancel()
{
    if (m_refused) {
        s_refusedCalls.erase(std::find(s_refusedCalls.begin(), s_refusedCalls.end(), this));
        m_refused = false;
    }
    if (m_handle != 0) {
        const auto place = s_pendingCalls.find(m_handle);
        if (place != s_pendingCalls.end() && place->second == this)
            s_pendingCalls.erase(place);
        m_handle = 0;
    }
}

CSteamCallResult* CSteamCalls::New(int32_t callbackId, uint32_t recordSize)
{
    m_calls.push_back(std::make_unique<CSteamCallResult>(callbackId, recordSize));
    return m_calls.back().get();
}

void CSteamCalls::Forget(CSteamCallResult* call)
{
    m_calls.remove_if([call](const std::unique_ptr<CSteamCallResult>& held) { return held.get() == call; });
}

void Steam_CallCompleted(const SteamAPICallCompleted_t& done)
{
    const auto place = s_pendingCalls.find(done.m_hAsyncCall);
    if (place == s_pendingCalls.end()) {
        DebugConsole.Output("Steam: dropped the result of unknown call %llu\n",
                            static_cast<unsigned long long>(done.m_hAsyncCall));
        return;
    }
    CSteamCallResult* call = place->second;
    if (done.m_iCallback != call->m_callbackId || done.m_cubParam != call->m_recordSize) {
        DebugConsole.Output("Steam: dropped result %d of %u bytes for call %llu\n", done.m_iCallback,
                            done.m_cubParam, static_cast<unsigned long long>(done.m_hAsyncCall));
        return;
    }
    std::vector<uint64_t> record((call->m_recordSize + 7) / 8 + 1, 0);
    bool ioFailure = false;
    if (!g_Steam.api.SteamAPI_ManualDispatch_GetAPICallResult(g_Steam.pipe, done.m_hAsyncCall, record.data(),
                                                               static_cast<int>(call->m_recordSize),
                                                               call->m_callbackId, &ioFailure))
        ioFailure = true;
    // The handler may set this call again or destroy its owner: it runs from a copy of its own.
    s_pendingCalls.erase(place);
    call->m_handle = 0;
    CSteamCallResult::Handler handler = std::move(call->m_handler);
    call->m_handler = nullptr;
    RunHandler(std::move(handler), record.data(), ioFailure);
}

void Steam_RunRefusedCalls()
{
    // Only the calls refused before now: a handler's new call that is refused again waits a frame.
    for (size_t count = s_refusedCalls.size(); count > 0 && !s_refusedCalls.empty(); --count) {
        CSteamCallResult* call = s_refusedCalls.front();
        s_refusedCalls.erase(s_refusedCalls.begin());
        call->m_refused = false;
        std::vector<uint64_t> record((call->m_recordSize + 7) / 8 + 1, 0);
        CSteamCallResult::Handler handler = std::move(call->m_handler);
        call->m_handler = nullptr;
        RunHandler(std::move(handler), record.data(), true);
    }
}

void Steam_CallsClear()
{
    for (auto& [handle, call] : s_pendingCalls)
        call->m_handle = 0;
    s_pendingCalls.clear();
    for (CSteamCallResult* call : s_refusedCalls)
        call->m_refused = false;
    s_refusedCalls.clear();
}
