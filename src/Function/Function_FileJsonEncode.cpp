// Script values to JSON: marked maps and lists become objects and arrays, reals are printed "%lf",
// arrays are flattened row after row. Nesting and size are bounded: a value deeper than
// kEncodeDepthLimit, an array met again inside itself and everything after kEncodeNodeLimit values
// are written as null, so no map or array can exhaust the stack or the memory.
#include "Function/Function_FileJson.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/Base_Console.h"
#include "Function/Function_Args.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_Hash.h"
#include "Value/Code_Value.h"

namespace {

constexpr int32_t kEncodeDepthLimit = 256;
constexpr int64_t kEncodeNodeLimit = int64_t{1} << 22;

class CJsonEncoder {
public:
    json_object* Value(const ScriptValue* value);
    json_object* Map(const CDS_Map* map);
    // True when values were left out for the node limit.
    bool Overflowed() const { return m_overflow; }

private:
    json_object* List(const CDS_List* list);
    json_object* Array(const ScriptArray* record);
    // False (nothing to write) when the depth or the node limit is reached.
    bool Enter();
    void Leave() { --m_depth; }

    int32_t m_depth = 0;
    int64_t m_nodes = 0;
    bool m_overflow = false;
    std::vector<const ScriptArray*> m_arrays;  // the arrays being written, outermost first
};

bool CJsonEncoder::Enter()
{
    if (m_depth >= kEncodeDepthLimit)
        return false;
    if (++m_nodes > kEncodeNodeLimit) {
        m_overflow = true;
        return false;
    }
    ++m_depth;
    return true;
}

// A map key as a member name: a string as it is, a number as its integer part in base 10.
bool KeyName(const ScriptValue* key, std::string* out)
{
    char digits[400];
    switch (key->Kind()) {
    case VALUE_STRING:
        *out = key->text != nullptr ? key->text : "";
        return true;
    case VALUE_REAL:
        if (!std::isfinite(key->real))
            return false;
        std::snprintf(digits, sizeof digits, "%.0f", std::trunc(key->real) + 0.0);  // + 0.0: no "-0"
        break;
    case VALUE_INT64:
        std::snprintf(digits, sizeof digits, "%" PRId64, key->i64);
        break;
    case VALUE_INT32:
        std::snprintf(digits, sizeof digits, "%" PRId32, key->i32);
        break;
    default:
        return false;
    }
    *out = digits;
    return true;
}

json_object* CJsonEncoder::Map(const CDS_Map* map)
{
    if (!Enter())
        return nullptr;
    json_object* object = json_object_new_object();
    CHashIterator<CDS_MapEntry> walk;
    std::string name;
    for (const CDS_MapEntry* entry = walk.Begin(&map->Table()); entry != nullptr; entry = walk.Next()) {
        if (KeyName(&entry->key, &name))
            json_object_object_add(object, name.c_str(), Value(&entry->value));
    }
    Leave();
    return object;
}

json_object* CJsonEncoder::List(const CDS_List* list)
{
    if (!Enter())
        return nullptr;
    json_object* array = json_object_new_array();
    for (int32_t i = 0; i < list->Size(); ++i)
        json_object_array_add(array, Value(&list->Slots()[i]));
    Leave();
    return array;
}

json_object* CJsonEncoder::Array(const ScriptArray* record)
{
    for (const ScriptArray* open : m_arrays) {
        if (open == record)
            return nullptr;  // an array holding itself
    }
    if (!Enter())
        return nullptr;
    m_arrays.push_back(record);
    json_object* array = json_object_new_array();
    for (int32_t r = 0; record != nullptr && r < record->rowCount; ++r) {
        const ScriptArrayRow& row = record->rows[r];
        for (int32_t c = 0; c < row.length; ++c)
            json_object_array_add(array, Value(&row.values[c]));
    }
    m_arrays.pop_back();
    Leave();
    return array;
}

json_object* CJsonEncoder::Value(const ScriptValue* value)
{
    if ((value->kind & VALUE_TAG_MAP) != 0) {
        const CDS_Map* map = Ds_MapGet(Function_TruncInt32(value->real));
        return map != nullptr ? Map(map) : nullptr;
    }
    if ((value->kind & VALUE_TAG_LIST) != 0) {
        const CDS_List* list = Ds_ListTable().Get(Function_TruncInt32(value->real));
        return list != nullptr ? List(list) : nullptr;
    }
    switch (value->Kind()) {
    case VALUE_REAL: {
        if (!Enter())
            return nullptr;
        char number[400];  // "%lf" of the largest double: 309 digits before the point
        std::snprintf(number, sizeof number, "%lf", value->real);
        Leave();
        return json_object_new_double_s(value->real, number);
    }
    case VALUE_STRING:
        if (!Enter())
            return nullptr;
        Leave();
        return json_object_new_string(value->text != nullptr ? value->text : "");
    case VALUE_ARRAY:
        return Array(value->array);
    default:
        return nullptr;
    }
}

}  // namespace

json_object* ValueToJsonObject(const ScriptValue* value)
{
    CJsonEncoder encoder;
    return encoder.Value(value);
}

json_object* DsMapToJsonObject(const CDS_Map* map)
{
    CJsonEncoder encoder;
    return encoder.Map(map);
}

bool DsMapToJsonText(int32_t mapId, std::string* out)
{
    out->clear();
    const CDS_Map* map = Ds_MapGet(mapId);
    if (map == nullptr)
        return false;
    CJsonEncoder encoder;
    const JsonObjectPtr object(encoder.Map(map));
    if (encoder.Overflowed()) {
        DebugConsole.Output("json_encode :: the map holds more than %" PRId64 " values, not written\n",
                            kEncodeNodeLimit);
        return false;
    }
    size_t length = 0;
    const char* text = json_object_to_json_string_length(object.get(), JSON_C_TO_STRING_SPACED, &length);
    if (text == nullptr || length > VALUE_TEXT_LIMIT) {
        DebugConsole.Output("json_encode :: the text would be longer than %zu bytes, not written\n",
                            VALUE_TEXT_LIMIT);
        return false;
    }
    out->assign(text, length);
    return true;
}
