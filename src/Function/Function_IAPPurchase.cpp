// The purchase record: filled from the store's JSON, written into a map for the game.
#include <strings.h>

#include "Function/Function_Args.h"
#include "Function/Function_IAPRecords.h"
#include "Support/Support_DSMap.h"

namespace {

// A member's text form as json-c gives it (an absent text for JSON null).
IapText TextFormOf(json_object* value)
{
    // json-c gives a string its plain text and other kinds their JSON form, so the number 12 is
    // stored as "12".
    const char* text = json_object_get_string(value);
    return text != nullptr ? IapText(text) : std::nullopt;
}

}  // namespace

// Fields without a member in the object keep their earlier values. The index is handed back to the
// caller, since the record has no field for it.
int32_t IAPPurchase::FromJson(json_object* object)
{
    int32_t purchaseIndex = -1;
    if (!json_object_is_type(object, json_type_object))
        return purchaseIndex;
    const std::pair<const char*, IapText*> texts[] = {{"orderId", &orderId},
                                                      {"productId", &productId},
                                                      {"purchaseToken", &purchaseToken},
                                                      {"developerPayload", &developerPayload},
                                                      {"receipt", &receipt}};
    json_object_object_foreach(object, key, value)
    {
        // A continue inside the inner loop would only move on to the next name, so this flag
        // carries the match out and lets the outer loop skip the number members.
        bool matched = false;
        for (const auto& [name, field] : texts) {
            if (!matched && strcasecmp(key, name) == 0) {
                *field = TextFormOf(value);
                matched = true;
            }
        }
        if (matched)
            continue;
        // These members go through json-c's number conversions, so a state sent as the text "1" is
        // read as 1.
        if (strcasecmp(key, "purchaseState") == 0)
            purchaseState = json_object_get_int(value);
        else if (strcasecmp(key, "response") == 0)
            response = json_object_get_int(value);
        else if (strcasecmp(key, "purchaseTime") == 0)
            purchaseTime = Function_TruncInt32(json_object_get_double(value));
        else if (strcasecmp(key, "purchaseIndex") == 0)
            purchaseIndex = json_object_get_int(value);
    }
    return purchaseIndex;
}

void IAPPurchase::ToDsMap(CDS_Map* map) const
{
    map->Clear();
    const std::pair<const char*, const IapText*> texts[] = {{"product", &productId},
                                                            {"order", &orderId},
                                                            {"receipt", &receipt},
                                                            {"payload", &developerPayload},
                                                            {"token", &purchaseToken}};
    // Unlike a product's map, this one gets all five text keys: an absent field is written as
    // empty text, so the game finds each key present.
    for (const auto& [key, field] : texts)
        map->AddKeyValue(key, 0, field->has_value() ? (*field)->c_str() : "");
    // A null text makes the entry a number. A record that never received a state reports its
    // initial -2, which stays distinct from 0, purchased.
    map->AddKeyValue("status", purchaseState, nullptr);
    map->AddKeyValue("time", purchaseTime, nullptr);
    map->AddKeyValue("response", response, nullptr);
}
