// The store product record: filled from the store's JSON and the game's maps, written for the game.
#include <strings.h>

#include <cstdio>

#include "Function/Function_IAPMaps.h"
#include "Function/Function_IAPRecords.h"

namespace {

// The text of a JSON member when it is a string, else nullptr.
const char* JsonStringOf(json_object* value)
{
    return json_object_is_type(value, json_type_string) ? json_object_get_string(value) : nullptr;
}

// A null text leaves the field as it was, so a key missing from the map does not erase an earlier
// value.
void SetWhenText(IapText* field, const char* text)
{
    if (text != nullptr)
        *field = text;
}

}  // namespace

void IAPProduct::FromJson(json_object* object)
{
    if (!json_object_is_type(object, json_type_object))
        return;
    json_object_object_foreach(object, key, value)
    {
        // The text belongs to the JSON object; assigning it to a field copies it, so the product
        // may outlive the object.
        const char* text = JsonStringOf(value);
        if (text == nullptr)
            continue;
        if (strcasecmp(key, "productId") == 0)
            id = text;
        else if (strcasecmp(key, "title") == 0)
            title = text;
        else if (strcasecmp(key, "price") == 0)
            price = text;
        else if (strcasecmp(key, "description") == 0)
            description = text;
        else if (strcasecmp(key, "type") == 0)
            type = text;
    }
}

void IAPProduct::FromDsMap(const CDS_Map& map)
{
    SetWhenText(&id, IAP_MapText(map, "id"));
    SetWhenText(&title, IAP_MapText(map, "title"));
    SetWhenText(&description, IAP_MapText(map, "description"));
    const ScriptValue* priceValue = IAP_MapValue(map, "price");
    if (priceValue != nullptr && priceValue->Kind() == VALUE_STRING) {
        // The kind was checked above, so the text cannot be nullptr here, which a std::string
        // could not be assigned from.
        price = IAP_MapText(map, "price");
    } else if (priceValue == nullptr || priceValue->Kind() == VALUE_REAL) {
        char text[64];
        // A real 1.5 becomes "1.50" and a missing price "0.00"; a number too long for the buffer
        // is cut to 63 characters.
        std::snprintf(text, sizeof text, "%.2f", priceValue != nullptr ? priceValue->real : 0.0);
        price = text;
    }
    // A string under "type" wins; "itemType" is looked at only without one.
    if (const char* typeText = IAP_MapText(map, "type"))
        type = typeText;
    else
        SetWhenText(&type, IAP_MapText(map, "itemType"));
}

void IAPProduct::ToDsMap(CDS_Map* map) const
{
    // Clearing first matters because absent fields write no key: an old entry would otherwise
    // survive.
    map->Clear();
    const std::pair<const char*, const IapText*> texts[] = {
        {"id", &id}, {"title", &title}, {"description", &description}, {"price", &price}, {"type", &type}};
    for (const auto& [key, field] : texts) {
        if (field->has_value())
            map->AddKeyValue(key, 0, (*field)->c_str());
    }
    map->AddKeyValue("verified", verified ? 1 : 0, nullptr);
}

// Absent texts are copied too, so they clear the target's field, unlike in FromDsMap.
void IAPProduct::CopyFrom(const IAPProduct& other)
{
    id = other.id;
    title = other.title;
    description = other.description;
    price = other.price;
    type = other.type;
}

int32_t IAPProduct_TypeCode(const IAPProduct& product)
{
    // A product without a type gets the same code as one with an unrecognised type.
    if (!product.type.has_value())
        return 1;
    if (strcasecmp(product.type->c_str(), "consumable") == 0)
        return 0;
    return strcasecmp(product.type->c_str(), "subscription") == 0 ? 2 : 1;
}
