/*
 * Turns a request's raw header text into a registered ds_map, whose id the request keeps, and
 * destroys that map by id; -1 stands for no map.
 */
#include "LoadSave/LoadSave_HttpHeaderMap.h"

#include "LoadSave/LoadSave_Http.h"
#include "Support/Support_DSMap.h"

#include <string>

int32_t Http_BuildHeaderMap(const HTTP_REQ_CONTEXT& request)
{
    if (request.RawHeadersLength() == 0)
        return -1;
    auto* map = new CDS_Map();
    std::string key;
    std::string value;
    Http_ForEachHeader(std::string_view(request.RawHeaders(), request.RawHeadersLength()),
                       [&](std::string_view name, std::string_view text) {
                           // The views are not zero-terminated, while AddKeyValue is given C
                           // strings, hence the copies.
                           key.assign(name);
                           value.assign(text);
                           map->AddKeyValue(key.c_str(), 0.0, value.c_str());
                       });
    return DS_MapRegister(map);
}

void Http_FreeHeaderMap(int32_t id)
{
    if (id >= 0)
        DS_MapDestroy(id);
}
