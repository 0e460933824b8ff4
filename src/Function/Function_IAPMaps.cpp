/*
 * Builds the purchase layer's maps and reads or removes entries by plain text keys. Lookup and
 * removal wrap the key in a temporary string value that borrows the caller's pointer; the text and
 * number readers share that lookup and then check the value's kind.
 */
#include "Function/Function_IAPMaps.h"

namespace {

// A string key borrowing the caller's text, for lookups only (never freed).
ScriptValue BorrowedKey(const char* key)
{
    ScriptValue value = ScriptValue::Real(0);
    value.kind = VALUE_STRING;
    value.text = const_cast<char*>(key);
    return value;
}

}  // namespace

std::unique_ptr<CDS_Map> IAP_MakeMap(std::initializer_list<DsMapPair> pairs)
{
    return DS_MapMakeFromPairs(pairs.begin(), pairs.size());
}

const ScriptValue* IAP_MapValue(const CDS_Map& map, const char* key)
{
    const ScriptValue lookup = BorrowedKey(key);
    const CDS_MapEntry* entry = map.Find(&lookup);
    // The answer points into the map's own entry, so it must not be used after that entry is
    // removed.
    return entry != nullptr ? &entry->value : nullptr;
}

const char* IAP_MapText(const CDS_Map& map, const char* key)
{
    const ScriptValue* value = IAP_MapValue(map, key);
    if (value == nullptr || value->Kind() != VALUE_STRING)
        return nullptr;
    // A string value holding a null text reads as empty.
    return value->text != nullptr ? value->text : "";
}

double IAP_MapReal(const CDS_Map& map, const char* key, double fallback)
{
    const ScriptValue* value = IAP_MapValue(map, key);
    if (value == nullptr)
        return fallback;
    const uint32_t kind = value->Kind();
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64)
        return fallback;
    return Value_NumberAsReal(value);
}

void IAP_MapRemove(CDS_Map* map, const char* key)
{
    const ScriptValue lookup = BorrowedKey(key);
    map->Delete(&lookup);
}
