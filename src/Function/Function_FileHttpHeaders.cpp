// The header text of http_request, from a ds_map of header names and values.
#include "Function/Function_FileHttp.h"

#include "Base/Base_Console.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"
#include "Support/Support_Hash.h"
#include "Value/Code_Value.h"

namespace {

// A header name or value as text: a string as it is, a real as string() writes it; false for any
// other kind.
bool HeaderPart(const ScriptValue* value, std::string* out)
{
    if (value->Kind() == VALUE_STRING) {
        *out = value->text != nullptr ? value->text : "";
        return true;
    }
    if (value->Kind() != VALUE_REAL)
        return false;
    const ScriptValue plain = ScriptValue::Real(value->real);  // without an ownership mark
    *out = ScriptValue::TextForm(&plain);
    return true;
}

}  // namespace

std::string File_HttpHeaderText(int32_t mapId)
{
    std::string text;
    const CDS_Map* map = Ds_MapGet(mapId);
    if (map == nullptr)
        return text;
    CHashIterator<CDS_MapEntry> walk;
    std::string name;
    std::string value;
    for (const CDS_MapEntry* entry = walk.Begin(&map->Table()); entry != nullptr; entry = walk.Next()) {
        if (!HeaderPart(&entry->key, &name) || !HeaderPart(&entry->value, &value)) {
            DebugConsole.Output("http_request :: a header that is neither a string nor a real is left out\n");
            continue;
        }
        text += name + ": " + value + "\r\n";
    }
    return text;
}
