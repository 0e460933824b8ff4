// The inside of the in-app purchase layer: the store state, the requests, the store callbacks that
// a store backend calls (from any thread) and the platform operations that reach the store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Function/Function_FileJson.h"
#include "Support/Support_DSMap.h"

// The store state that "iap_status" answers.
enum IapStoreState : int32_t {
    IAP_STATE_NOT_ACTIVATED = -2,
    IAP_STATE_UNAVAILABLE = -1,
    IAP_STATE_ACTIVATING = 0,
    IAP_STATE_AVAILABLE = 1,
    IAP_STATE_BUSY = 2,
    IAP_STATE_RESTORING = 3,
};

// The "type" of a request map.
enum IAPRequestType : int32_t {
    IAP_REQUEST_ACTIVATE = 0,
    IAP_REQUEST_ACQUIRE = 1,
    IAP_REQUEST_CONSUME = 2,
    IAP_REQUEST_PRODUCT_DETAILS = 3,
    IAP_REQUEST_RESTORE = 4,
};

// The "type" of an event map.
enum IAPEventType : int32_t {
    IAP_EVENT_STATUS = 0,
    IAP_EVENT_PRODUCT_DETAILS = 1,
    IAP_EVENT_PURCHASE = 2,
    IAP_EVENT_CONSUME = 3,
    IAP_EVENT_RESULT = 4,
};

// Store callbacks, callable from any thread: each builds its event and queues it under the
// "comsiapevents" lock. The JSON ones parse the text; malformed text queues only its message.
void IAP_QueueStatusEvent(int32_t status);
void IAP_QueueProductDetailsEvent(const char* json);
void IAP_QueuePurchaseEvent(const char* json);
void IAP_QueueConsumeEvent(const char* json);
void IAP_QueueResultEvent(int32_t result);
// Queues a ready event map.
void IAP_QueueEvent(std::unique_ptr<CDS_Map> map);
// Queues a line for the output console: threads other than the main one never print, so their
// lines are printed in order with the events they came with.
void IAP_QueueMessage(std::string line);

// One queued entry: an event map with the JSON object it carries, or a message line alone.
struct IapQueuedEvent {
    std::unique_ptr<CDS_Map> map;
    JsonObjectPtr json;
    std::string message;
};
// Takes every queued entry, oldest first, under the lock.
std::vector<IapQueuedEvent> IAP_TakeQueuedEvents();

// The store state (main thread only).
int32_t IAP_State();
// Submits a request by the state's rules; an activate request is submitted as such.
void IAP_SubmitRequest(std::unique_ptr<CDS_Map> request, bool notActivate);
// Runs the store step on an event before the game sees it.
void IAP_StoreStep(CDS_Map* event, json_object* json);
// Frees every purchase of that product with that token (both case-sensitive).
void IAP_InvalidatePurchase(const char* productId, const char* token);
// Forgets the state, the deferred requests and the queued events.
void IAP_ResetStore();

// Reads the store answers carried by an event into the tables and the event map.
void IAP_ReadProductsEvent(CDS_Map* event, json_object* json);
void IAP_ReadPurchaseEvent(CDS_Map* event, json_object* json);
void IAP_ReadConsumeEvent(CDS_Map* event, json_object* json);

// The platform operations, one a request type. Without a store, activation queues status -1 and
// the others do nothing.
void IAP_PlatformActivate();
void IAP_PlatformAcquire(const char* product, const char* payload, int32_t purchaseIndex);
void IAP_PlatformConsume(const char* product);
void IAP_PlatformProductDetails(const char* product);
void IAP_PlatformRestore();
// Closes the connection to the store, if any, and waits for its reader.
void IAP_PlatformClose();

// The store's line protocol: one JSON object a line each way.
// The request line of a request map (without the line end).
std::string IAP_StoreRequestLine(int32_t type, const char* product, const char* payload, int32_t purchaseIndex);
// Hands one line from the store to the callbacks; a line that is not an answer queues
// "BILLING: malformed store line %s".
void IAP_StoreHandleLine(const std::string& line);
// The longest line the store may send, in bytes (line end not counted).
constexpr size_t kIapStoreLineLimit = 65536;
