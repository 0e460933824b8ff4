/*
 * Completes an image download: it builds the event's map, recognises the image format by its first
 * bytes and passes the data to the caller's decoder. The map is made for failed requests too, so
 * the event can report them. The bytes handed on still belong to the request and are not copied.
 */
#include "Graphics/Graphics_WebImage.h"

#include "Base/Base_Console.h"
#include "LoadSave/LoadSave_Http.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_ShownText.h"

#include <algorithm>
#include <cstring>

WebImageData WebImage_Complete(HTTP_REQ_CONTEXT* request, int32_t id, int32_t* mapId)
{
    WebImageData data;
    if (request != nullptr) {
        const int64_t received = request->m_received.load();
        const size_t withZero = received > 0 ? static_cast<size_t>(received) : 0;
        // The count includes the terminating zero: 101 received gives 100, limited to the buffer
        // size. The test for 0 keeps the unsigned subtraction from wrapping.
        data.length = std::min(withZero > 0 ? withZero - 1 : 0, request->m_bufferSize);
        data.bytes = data.length > 0 ? request->m_buffer : nullptr;
        data.httpStatus = request->m_httpStatus;
    }
    const DsMapPair pairs[] = {
        {"filename", 0, request != nullptr && request->m_url != nullptr ? request->m_url : ""},
        {"id", static_cast<double>(id), nullptr},
        {"http_status", static_cast<double>(data.httpStatus), nullptr},
        {"status", data.length > 0 ? 0.0 : -1.0, nullptr},
    };
    const int32_t map = DS_MapCreateFromPairs(pairs, 4);
    if (mapId != nullptr)
        *mapId = map;
    return data;
}

WebImageKind WebImage_Kind(const uint8_t* bytes, size_t length)
{
    if (bytes == nullptr)
        return WebImageKind::None;
    // Each length is tested before the bytes are read, so a short answer gives None.
    if (length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return WebImageKind::Jpeg;
    if (length >= 4 && std::memcmp(bytes, "GIF8", 4) == 0)
        return WebImageKind::Gif;
    if (length >= 4 && bytes[0] == 0x89 && std::memcmp(bytes + 1, "PNG", 3) == 0)
        return WebImageKind::Png;
    return WebImageKind::None;
}

int32_t WebImage_Finish(HTTP_REQ_CONTEXT* request, int32_t id, int32_t* mapId, const WebImageDecode& decode)
{
    const WebImageData data = WebImage_Complete(request, id, mapId);
    // An empty decode means the target is gone; the map is already made, so the event still goes
    // out.
    if (!decode || data.httpStatus != 200 || data.length == 0)
        return kWebImageEvent;
    const WebImageKind kind = WebImage_Kind(data.bytes, data.length);
    if (kind == WebImageKind::None || !decode(kind, data.bytes, data.length))
        DebugConsole.Output("Failed to decode data in Sprite_Add %s\n",
                            Support_ShownText(request != nullptr ? request->m_url : nullptr).c_str());
    return kWebImageEvent;
}
