// The store's line protocol: a request goes out as its map's JSON object on one line; each line
// that comes back is one answer, handed to the store callbacks.
#include <memory>

#include "Function/Function_IAPStore.h"

namespace {

struct CTokenerFree {
    void operator()(json_tokener* tokener) const { json_tokener_free(tokener); }
};

// The JSON object that makes up the whole line (blanks around it allowed); nullptr otherwise.
JsonObjectPtr ParseWholeLine(const std::string& line)
{
    if (line.find('\0') != std::string::npos || line.size() > kIapStoreLineLimit)
        return nullptr;
    std::unique_ptr<json_tokener, CTokenerFree> tokener(json_tokener_new());
    if (tokener == nullptr)
        return nullptr;
    JsonObjectPtr object(json_tokener_parse_ex(tokener.get(), line.c_str(), static_cast<int>(line.size())));
    if (json_tokener_get_error(tokener.get()) != json_tokener_success ||
        !json_object_is_type(object.get(), json_type_object))
        return nullptr;
    const size_t end = json_tokener_get_parse_end(tokener.get());
    if (line.find_first_not_of(" \t\r", end) != std::string::npos)
        return nullptr;
    return object;
}

// An integer member; false when absent or of another type.
bool IntMember(json_object* object, const char* key, int32_t* out)
{
    json_object* member = nullptr;
    if (!json_object_object_get_ex(object, key, &member) || !json_object_is_type(member, json_type_int))
        return false;
    *out = json_object_get_int(member);
    return true;
}

// The JSON text of a "json" member: an object's own text, or a string holding JSON text.
bool JsonTextMember(json_object* object, std::string* out)
{
    json_object* member = nullptr;
    if (!json_object_object_get_ex(object, "json", &member))
        return false;
    if (json_object_is_type(member, json_type_string)) {
        *out = json_object_get_string(member);
        return true;
    }
    if (!json_object_is_type(member, json_type_object))
        return false;
    *out = json_object_to_json_string_ext(member, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
    return true;
}

// Calls the callback of one answer; false when the object is no answer.
bool HandleAnswer(json_object* answer)
{
    int32_t type = -1;
    int32_t number = 0;
    std::string json;
    if (!IntMember(answer, "type", &type))
        return false;
    switch (type) {
    case IAP_EVENT_STATUS:
        if (!IntMember(answer, "status", &number))
            return false;
        IAP_QueueStatusEvent(number);
        return true;
    case IAP_EVENT_PRODUCT_DETAILS:
    case IAP_EVENT_PURCHASE:
    case IAP_EVENT_CONSUME:
        if (!JsonTextMember(answer, &json))
            return false;
        if (type == IAP_EVENT_PRODUCT_DETAILS)
            IAP_QueueProductDetailsEvent(json.c_str());
        else if (type == IAP_EVENT_PURCHASE)
            IAP_QueuePurchaseEvent(json.c_str());
        else
            IAP_QueueConsumeEvent(json.c_str());
        return true;
    case IAP_EVENT_RESULT:
        if (!IntMember(answer, "result", &number))
            return false;
        IAP_QueueResultEvent(number);
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string IAP_StoreRequestLine(int32_t type, const char* product, const char* payload, int32_t purchaseIndex)
{
    JsonObjectPtr request(json_object_new_object());
    json_object_object_add(request.get(), "type", json_object_new_int(type));
    const auto text = [](const char* value) { return value != nullptr ? json_object_new_string(value) : nullptr; };
    if (type == IAP_REQUEST_ACQUIRE || type == IAP_REQUEST_CONSUME || type == IAP_REQUEST_PRODUCT_DETAILS)
        json_object_object_add(request.get(), "product", text(product));
    if (type == IAP_REQUEST_ACQUIRE) {
        json_object_object_add(request.get(), "payload", text(payload));
        json_object_object_add(request.get(), "purchaseIndex", json_object_new_int(purchaseIndex));
    }
    return json_object_to_json_string_ext(request.get(), JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
}

void IAP_StoreHandleLine(const std::string& line)
{
    const JsonObjectPtr answer = ParseWholeLine(line);
    if (answer == nullptr || !HandleAnswer(answer.get()))
        IAP_QueueMessage("BILLING: malformed store line " + line);
}
