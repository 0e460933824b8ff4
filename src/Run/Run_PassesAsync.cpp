// The asynchronous pass: the natively built game's pending other event, the store, push and
// queued-callback events, then the HTTP requests' events with their maps in async_load. Requests
// are filled by their worker threads; their state and data are read here only after
// LoadSave_HttpProcess reaped the finished workers in the same pass.
#include <iterator>

#include "Code/Code_Compiled.h"
#include "LoadSave/LoadSave_Http.h"
#include "Object/Event_Main.h"
#include "Run/Run_Host.h"
#include "Run/Run_PassWalk.h"
#include "Run/Run_Push.h"
#include "Run/Run_State.h"
#include "Services/Debug.h"
#include "Services/Online.h"
#include "Support/Support_DSMap.h"

namespace {

constexpr int32_t kHttpProgressEvent = 62;
constexpr int32_t kPendingOtherEvent = 66;

bool Performed(int32_t subtype)
{
    return (subtype >= 60 && subtype <= 64) || subtype == 67 || (subtype >= 69 && subtype <= 71);
}

// Performs the event with the map in async_load, then destroys the map.
void PerformWithMap(int32_t subtype, int32_t map)
{
    g_Run.asyncLoad = map;
    Run_AsyncEvent(subtype);
    g_Run.asyncLoad = -1;
    if (map >= 0)
        DS_MapDestroy(map);
}

// A finished request: its completion's event with its map, the caller's clean-up, then the record
// goes.
void Finish(HTTP_REQ_CONTEXT* request)
{
    int32_t map = -1;
    g_Run.asyncLoad = -1;
    if (request->m_completion != nullptr) {
        const int32_t subtype = request->m_completion(request, request->m_userData, &map);
        if (subtype >= 60)
            PerformWithMap(subtype, map);
        else if (map >= 0)
            DS_MapDestroy(map);
    }
    if (request->m_cleanup != nullptr)
        request->m_cleanup(request);
    LoadSave_HttpUnlink(request);
}

}  // namespace

int32_t Run_MakeHttpAsyncMap(const HTTP_REQ_CONTEXT* request, int32_t* map)
{
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"status", 1, nullptr},
        {"url", 0, request->m_url != nullptr ? request->m_url : ""},
        {"contentLength", static_cast<double>(request->m_contentLength.load()), nullptr},
        {"sizeDownloaded", static_cast<double>(request->m_received.load()), nullptr},
    };
    *map = DS_MapCreateFromPairs(pairs, static_cast<int32_t>(std::size(pairs)));
    return kHttpProgressEvent;
}

void Run_AsyncEvent(int32_t subtype)
{
    if (Performed(subtype))
        Run_WalkEventList(EVENT_OTHER, subtype);
}

void Run_AsyncEvents()
{
    // The natively built game performs its pending other event once, with a snapshot of its own.
    if (g_Run.otherEventPending != 0 && Code_GetCompiledProgram() != nullptr) {
        Run_WalkEventList(EVENT_OTHER, kPendingOtherEvent);
        g_Run.otherEventPending = 0;
    }
    IAP_DispatchEvents();
    Push_ProcessEvents();
    g_RunHost->runQueuedCallbacks();
    LoadSave_HttpProcess();
    HTTP_REQ_CONTEXT* request = LoadSave_HttpListHead();
    while (request != nullptr) {
        HTTP_REQ_CONTEXT* next = nullptr;
        const int32_t status = request->m_active != 0 ? request->m_status.load() : 0;
        if (status == HTTP_STATUS_RECEIVING && request->m_completion != nullptr) {
            int32_t map = -1;
            const int32_t subtype = Run_MakeHttpAsyncMap(request, &map);
            PerformWithMap(subtype, map);
            next = request->m_next;
        } else if (status == HTTP_STATUS_FINISHED) {
            Finish(request);
            // The events may have started or ended requests: walk again from the head.
            next = LoadSave_HttpListHead();
        } else {
            next = request->m_next;
        }
        request = next;
    }
}
