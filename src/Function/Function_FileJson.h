// JSON text and json-c values to ds_maps and ds_lists and back: the conversions of json_decode,
// json_encode and the secure map files. Objects become maps, arrays lists, both owned by the
// container that holds them (the map and list marks); reals are printed "%lf".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <json-c/json.h>

struct ScriptValue;
class CDS_Map;

// Releases a json-c value (its reference).
struct CJsonRelease {
    void operator()(json_object* json) const { json_object_put(json); }
};
using JsonObjectPtr = std::unique_ptr<json_object, CJsonRelease>;

// A new ds_map holding every member of the object (nested objects and arrays as new owned maps
// and lists, which receive their ids first); its id, -1 when the object is not an object or the
// table is full.
int32_t JsonToNewDsMap(json_object* object);
// A new ds_list of the array's elements; its id, -1 when it is not an array or the table is full.
int32_t JsonToNewDsList(json_object* array);
// A new ds_map of the JSON object the text holds; -1 when the text is not a JSON object.
int32_t JsonTextToDsMap(const char* text);

// json_decode: the argument's JSON object as a new map, any other text (and a real, printed
// "%.2f") as a map whose "default" holds it; an array text's "default" is its list. -1 only when
// the map cannot be made.
int32_t Json_Decode(const ScriptValue* argument);

// The JSON value of a script value: marked maps and lists as objects and arrays, reals as
// numbers, strings, arrays flattened row after row; nullptr (JSON null) for anything else.
json_object* ValueToJsonObject(const ScriptValue* value);
// An object with one member per entry of the map, in its iteration order.
json_object* DsMapToJsonObject(const CDS_Map* map);
// The JSON text of the map of that id. False, `out` empty, when the id names no map or the map is
// too large to write (reported on the debug console).
bool DsMapToJsonText(int32_t mapId, std::string* out);
