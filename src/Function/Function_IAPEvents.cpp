// The store's event queue and the callbacks that fill it. Callbacks may come from a store thread:
// the queue is guarded by the "comsiapevents" lock, and what they print waits in the queue for the
// main thread.
#include <mutex>
#include <utility>

#include "Function/Function_IAPMaps.h"
#include "Function/Function_IAPStore.h"

namespace {

// "comsiapevents": guards s_events only.
std::mutex s_eventsLock;
std::vector<IapQueuedEvent> s_events;

void QueueEntry(IapQueuedEvent event)
{
    const std::lock_guard<std::mutex> lock(s_eventsLock);
    s_events.push_back(std::move(event));
}

// The JSON object of a callback's text; malformed text (or JSON that is no object) queues the
// message naming it instead and answers nullptr.
JsonObjectPtr ParseObject(const char* json, const char* what)
{
    JsonObjectPtr object(json != nullptr ? json_tokener_parse(json) : nullptr);
    if (object != nullptr && json_object_is_type(object.get(), json_type_object))
        return object;
    IAP_QueueMessage(std::string("BILLING: FATAL ERROR ") + what + " data malformed " + (json != nullptr ? json : ""));
    return nullptr;
}

void QueueJsonEvent(int32_t type, const char* json, const char* what)
{
    JsonObjectPtr object = ParseObject(json, what);
    if (object == nullptr)
        return;
    IapQueuedEvent event;
    event.map = IAP_MakeMap({{"type", static_cast<double>(type), nullptr}});
    event.json = std::move(object);
    QueueEntry(std::move(event));
}

}  // namespace

void IAP_QueueEvent(std::unique_ptr<CDS_Map> map)
{
    if (map == nullptr)
        return;
    IapQueuedEvent event;
    event.map = std::move(map);
    QueueEntry(std::move(event));
}

void IAP_QueueMessage(std::string line)
{
    IapQueuedEvent event;
    event.message = std::move(line);
    QueueEntry(std::move(event));
}

void IAP_QueueStatusEvent(int32_t status)
{
    IAP_QueueEvent(IAP_MakeMap({{"type", IAP_EVENT_STATUS, nullptr}, {"status", static_cast<double>(status), nullptr}}));
}

void IAP_QueueProductDetailsEvent(const char* json)
{
    QueueJsonEvent(IAP_EVENT_PRODUCT_DETAILS, json, "Product details");
}

void IAP_QueuePurchaseEvent(const char* json)
{
    QueueJsonEvent(IAP_EVENT_PURCHASE, json, "Purchase");
}

void IAP_QueueConsumeEvent(const char* json)
{
    QueueJsonEvent(IAP_EVENT_CONSUME, json, "Consume");
}

void IAP_QueueResultEvent(int32_t result)
{
    IAP_QueueEvent(IAP_MakeMap({{"type", IAP_EVENT_RESULT, nullptr}, {"result", static_cast<double>(result), nullptr}}));
}

std::vector<IapQueuedEvent> IAP_TakeQueuedEvents()
{
    std::vector<IapQueuedEvent> taken;
    const std::lock_guard<std::mutex> lock(s_eventsLock);
    taken.swap(s_events);
    return taken;
}
