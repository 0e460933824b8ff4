// JSON to script values: objects become maps and arrays lists, each filled before it takes its id,
// so nested containers are numbered before the container that owns them.
#include "Function/Function_FileJson.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "Base/Base_Utils.h"
#include "Function/Function_Args.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Value/Code_Value.h"

namespace {

// A number, boolean or string as its script value; false for any other JSON type.
bool JsonScalarValue(json_object* json, ScriptValue* out)
{
    switch (json_object_get_type(json)) {
    case json_type_boolean:
        *out = ScriptValue::Real(json_object_get_boolean(json) ? 1.0 : 0.0);
        return true;
    case json_type_double:
        *out = ScriptValue::Real(json_object_get_double(json));
        return true;
    case json_type_int: {
        // Integers past the signed 64-bit range are held unsigned by json-c: read them whole.
        const int64_t value = json_object_get_int64(json);
        *out = ScriptValue::Real(value == INT64_MAX ? json_object_get_double(json) : static_cast<double>(value));
        return true;
    }
    case json_type_string:
        *out = ScriptValue::String(json_object_get_string(json));
        return true;
    default:
        return false;
    }
}

// The value a container stores for a JSON value: a new owned map or list for an object or array
// (their id marked), else the scalar. False for null, which the caller handles.
bool JsonStoredValue(json_object* json, ScriptValue* out)
{
    if (json == nullptr)
        return false;
    const json_type type = json_object_get_type(json);
    if (type == json_type_object || type == json_type_array) {
        const bool map = type == json_type_object;
        const int32_t id = map ? JsonToNewDsMap(json) : JsonToNewDsList(json);
        *out = ScriptValue::Real(id);
        if (id >= 0)
            out->kind |= map ? VALUE_TAG_MAP : VALUE_TAG_LIST;
        return true;
    }
    return JsonScalarValue(json, out);
}

// Destroys the container a marked value names when no container took it.
void DropUnstored(const ScriptValue* value)
{
    if ((value->kind & VALUE_TAG_MAP) != 0)
        DS_MapDestroy(static_cast<int32_t>(value->real));
    else if ((value->kind & VALUE_TAG_LIST) != 0)
        Ds_PoolDestroy(Ds_ListTable(), static_cast<int32_t>(value->real));
}

void JsonObjectToDsMap(json_object* object, CDS_Map* map)
{
    json_object_object_foreach(object, name, member) {
        ScriptValue value = ScriptValue::Real(0);
        if (!JsonStoredValue(member, &value))
            continue;  // null: the member is left out
        ScriptValue key = ScriptValue::String(name);
        if (!map->Add(&key, &value))
            DropUnstored(&value);
        ScriptValue::Free(&key);
        ScriptValue::Free(&value);
    }
}

void JsonArrayToDsList(json_object* array, CDS_List* list)
{
    const size_t count = json_object_array_length(array);
    for (size_t i = 0; i < count; ++i) {
        ScriptValue value = ScriptValue::Real(0);
        JsonStoredValue(json_object_array_get_idx(array, i), &value);  // null stays 0
        if (!list->Add(&value))
            DropUnstored(&value);
        ScriptValue::Free(&value);
    }
}

// The parsed text when it is JSON of the given type, else nullptr.
JsonObjectPtr ParseAs(const char* text, json_type type)
{
    JsonObjectPtr parsed(json_tokener_parse(text));
    if (parsed && json_object_get_type(parsed.get()) != type)
        parsed.reset();
    return parsed;
}

// { "default": value }, taking the value's reference.
JsonObjectPtr WrapAsDefault(json_object* value)
{
    JsonObjectPtr wrapper(json_object_new_object());
    json_object_object_add(wrapper.get(), "default", value);
    return wrapper;
}

}  // namespace

int32_t JsonToNewDsMap(json_object* object)
{
    if (object == nullptr || json_object_get_type(object) != json_type_object)
        return -1;
    auto* map = new CDS_Map();
    JsonObjectToDsMap(object, map);
    return DS_MapRegister(map);
}

int32_t JsonToNewDsList(json_object* array)
{
    if (array == nullptr || json_object_get_type(array) != json_type_array)
        return -1;
    auto* list = new CDS_List();
    JsonArrayToDsList(array, list);
    return Ds_PoolAdd(Ds_ListTable(), list);
}

int32_t JsonTextToDsMap(const char* text)
{
    const JsonObjectPtr parsed = ParseAs(text != nullptr ? text : "", json_type_object);
    return parsed ? JsonToNewDsMap(parsed.get()) : -1;
}

int32_t Json_Decode(const ScriptValue* argument)
{
    if (Function_IsNumber(argument)) {
        char number[400];  // "%.2f" of the largest double: 309 digits before the point
        std::snprintf(number, sizeof number, "%.2f", Value_NumberAsReal(argument));
        return JsonToNewDsMap(WrapAsDefault(json_object_new_string(number)).get());
    }
    const char* text = Function_TextOf(argument);
    if (text == nullptr)
        text = "";
    StringHolder trimmed;
    const std::string_view core = VCL_Trim(trimmed, text);
    JsonObjectPtr parsed;
    if (core.size() >= 2 && core.front() == '{' && core.back() == '}') {
        parsed = ParseAs(text, json_type_object);
    } else if (core.size() >= 2 && core.front() == '[' && core.back() == ']') {
        if (JsonObjectPtr array = ParseAs(text, json_type_array))
            parsed = WrapAsDefault(array.release());
    }
    // Anything else, or JSON that does not parse (also JSON nested deeper than the parser takes),
    // is the text itself under "default".
    if (!parsed)
        parsed = WrapAsDefault(json_object_new_string(text));
    return JsonToNewDsMap(parsed.get());
}
