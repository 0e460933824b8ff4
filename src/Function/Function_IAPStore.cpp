// The store state machine: requests are sent, deferred or refused by the state; the store's events
// run the store step, which sets the state and starts the oldest deferred request, before they
// reach the game as asynchronous event 66. Main thread only, apart from the event queue.
#include <cmath>
#include <deque>

#include "Base/Base_Console.h"
#include "Function/Function_Args.h"
#include "Function/Function_IAP.h"
#include "Function/Function_IAPMaps.h"
#include "Function/Function_IAPRecords.h"
#include "Function/Function_IAPStore.h"
#include "Object/Event_Main.h"
#include "Run/Run_PassWalk.h"
#include "Run/Run_State.h"

namespace {

constexpr int32_t kIapAsyncEvent = 66;

// Moves when a request is sent, when an event is stepped, and on reset.
int32_t s_state = IAP_STATE_NOT_ACTIVATED;
// Requests submitted while the store is activating or busy wait here, owned by the queue, and
// leave in order of arrival.
std::deque<std::unique_ptr<CDS_Map>> s_deferred;

// The "type" of a request or event rounded; -1 without one.
int32_t TypeOf(const CDS_Map& map)
{
    return Function_RoundInt32(IAP_MapReal(map, "type", -1));
}

// Sets the state of the request's type and calls its platform operation; the map goes.
void SendRequest(std::unique_ptr<CDS_Map> request)
{
    // Borrowed from the request map, which lives until this function returns.
    const char* product = IAP_MapText(*request, "product");
    switch (TypeOf(*request)) {
    case IAP_REQUEST_ACTIVATE:
        // Only the state changes now; the store's answer comes back through the event queue and is
        // handled in a later step.
        s_state = IAP_STATE_ACTIVATING;
        IAP_PlatformActivate();
        break;
    case IAP_REQUEST_ACQUIRE:
        s_state = IAP_STATE_BUSY;
        IAP_PlatformAcquire(product, IAP_MapText(*request, "payload"),
                            Function_TruncInt32(IAP_MapReal(*request, "purchaseIndex", -1)));
        break;
    case IAP_REQUEST_CONSUME:
        s_state = IAP_STATE_BUSY;
        IAP_PlatformConsume(product);
        break;
    case IAP_REQUEST_PRODUCT_DETAILS:
        s_state = IAP_STATE_BUSY;
        IAP_PlatformProductDetails(product);
        break;
    case IAP_REQUEST_RESTORE:
        s_state = IAP_STATE_RESTORING;
        IAP_PlatformRestore();
        break;
    default:
        s_state = IAP_STATE_AVAILABLE;
        break;
    }
}

// The store is free again: the oldest deferred request goes.
void BecomeAvailable()
{
    s_state = IAP_STATE_AVAILABLE;
    if (s_deferred.empty())
        return;
    // One request goes at a time. With consumes A and B waiting, A is sent and the state returns
    // to BUSY, so B stays queued until the event answering A frees the store.
    std::unique_ptr<CDS_Map> request = std::move(s_deferred.front());
    s_deferred.pop_front();
    OutputConsole.Output("BILLING: Executing deferred request=%d\n", TypeOf(*request));
    SendRequest(std::move(request));
}

}  // namespace

int32_t IAP_State()
{
    return s_state;
}

// The flag, not the map's "type", decides which rules apply. A request that is neither sent nor
// deferred is freed when the call ends.
void IAP_SubmitRequest(std::unique_ptr<CDS_Map> request, bool notActivate)
{
    switch (s_state) {
    case IAP_STATE_NOT_ACTIVATED:
    case IAP_STATE_UNAVAILABLE:
        if (notActivate)
            OutputConsole.Output("BILLING: Request ignored; Store is not available\n");
        else
            SendRequest(std::move(request));
        break;
    case IAP_STATE_ACTIVATING:
    case IAP_STATE_BUSY:
        OutputConsole.Output("BILLING: Request deferred, store isn't available right now\n");
        s_deferred.push_back(std::move(request));
        break;
    case IAP_STATE_AVAILABLE:
        if (notActivate)
            SendRequest(std::move(request));
        else
            OutputConsole.Output("BILLING: Activate request ignored; Store has already loaded\n");
        break;
    default:  // restoring: dropped
        break;
    }
}

void IAP_StoreStep(CDS_Map* event, json_object* json)
{
    switch (TypeOf(*event)) {
    case IAP_EVENT_STATUS:
        // A status of -1 makes the store unavailable and leaves deferred requests waiting; 0, or
        // no status at all, falls through to BecomeAvailable.
        if (Function_RoundInt32(IAP_MapReal(*event, "status", 0)) != 0) {
            s_state = IAP_STATE_UNAVAILABLE;
            return;
        }
        break;
    case IAP_EVENT_PRODUCT_DETAILS:
        IAP_ReadProductsEvent(event, json);
        // Details that arrive during activation do not end it: the state holds until another
        // event, such as a status of 0 or a result, frees the store.
        if (s_state == IAP_STATE_ACTIVATING)
            return;
        break;
    case IAP_EVENT_PURCHASE:
        IAP_ReadPurchaseEvent(event, json);
        // Several purchases can be reported in one activation or restore, so a single one must not
        // release the deferred requests.
        if (s_state == IAP_STATE_ACTIVATING || s_state == IAP_STATE_RESTORING)
            return;
        break;
    case IAP_EVENT_CONSUME:
        IAP_ReadConsumeEvent(event, json);
        break;
    case IAP_EVENT_RESULT:
        break;
    // An unknown type changes neither the state nor the deferred queue, but the dispatcher still
    // passes the event to the game.
    default:
        return;
    }
    BecomeAvailable();
}

void IAP_DispatchStoreEvents()
{
    // The whole batch is taken at once and the lock is released before any handler runs, so
    // handlers may queue events; those wait for the next call.
    for (IapQueuedEvent& queued : IAP_TakeQueuedEvents()) {
        if (queued.map == nullptr) {
            OutputConsole.Output("%s\n", queued.message.c_str());
            continue;
        }
        // The step comes before the game's handlers, so they see the updated state and whatever
        // the readers put into the map.
        IAP_StoreStep(queued.map.get(), queued.json.get());
        queued.json.reset();
        const int32_t map = DS_MapRegister(queued.map.release());
        if (map < 0)
            continue;
        g_Run.asyncLoad = map;
        Run_WalkEventList(EVENT_OTHER, kIapAsyncEvent);
        // Cleared before the map is destroyed, so asyncLoad does not name a dead map.
        g_Run.asyncLoad = -1;
        DS_MapDestroy(map);
    }
}

void IAP_ResetStore()
{
    s_state = IAP_STATE_NOT_ACTIVATED;
    s_deferred.clear();
    // Discarding the returned entries empties the queue. IAP_Shutdown closes the platform first,
    // so its reader has finished by then.
    IAP_TakeQueuedEvents();
}
