// What the web loads of sprites and backgrounds share: the asynchronous event's map of a finished
// request, the kind of image its bytes hold and the completion that decodes them into the load's
// target.
#pragma once

#include "Graphics_API/Image_Decode.h"
#include "LoadSave/LoadSave_Http.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// The asynchronous event of image loads.
constexpr int32_t kWebImageEvent = 60;

using WebImageKind = ImageFormat;

// The bytes a finished request received (its terminating zero left out) and the map of its event:
// "filename" the address, "id" the resource, "http_status", "status" 0 when bytes arrived and -1
// when none did. Answers the map id in *mapId (-1 when the map table is full).
struct WebImageData {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    int32_t httpStatus = 0;
};
WebImageData WebImage_Complete(HTTP_REQ_CONTEXT* request, int32_t id, int32_t* mapId);
// JPEG (FF D8 FF), GIF ("GIF8") or PNG (89 "PNG") by the first bytes.
WebImageKind WebImage_Kind(const uint8_t* bytes, size_t length);

// Decodes the bytes of a finished load, of the given kind (never None), into the load's target;
// false when they do not decode.
using WebImageDecode = std::function<bool(WebImageKind kind, const uint8_t* bytes, size_t length)>;
// The completion of an image load: the event's map (WebImage_Complete); the bytes of a status-200
// answer go to `decode` when it is set (the load's target still exists). Bytes of no known kind or
// that do not decode are noted on the debug console. Answers kWebImageEvent.
int32_t WebImage_Finish(HTTP_REQ_CONTEXT* request, int32_t id, int32_t* mapId, const WebImageDecode& decode);

// WebImage_Finish for a load whose request record (`userData`, may be nullptr) names the resource
// by its `index` and the `generation` of its content when the load started: decode(target, record,
// kind, bytes, length) fills the resource get(index) answers while the record and the resource
// exist and its content is still that generation (a stale result is dropped; the event still comes).
template <class Record, class Target>
int32_t WebImage_FinishLoad(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId, Target* (*get)(int32_t),
                            bool (*decode)(Target&, const Record&, WebImageKind, const uint8_t*, size_t))
{
    const auto* record = static_cast<const Record*>(userData);
    const int32_t index = record != nullptr ? record->index : -1;
    Target* target = record != nullptr ? get(index) : nullptr;
    if (target != nullptr && target->generation.Value() != record->generation)
        target = nullptr;
    if (target == nullptr)
        return WebImage_Finish(request, index, mapId, nullptr);
    return WebImage_Finish(request, index, mapId, [&](WebImageKind kind, const uint8_t* bytes, size_t length) {
        return decode(*target, *record, kind, bytes, length);
    });
}

// Starts the GET of `url` for an image load: `completion` gets `record`, `cleanup` frees it. False,
// with the record deleted, when the request cannot be made.
template <class Record>
bool WebImage_StartLoad(const char* url, HttpCompletionFunc completion, HttpCleanupFunc cleanup, Record* record)
{
    if (LoadSave_HttpGet(url, completion, cleanup, record))
        return true;
    delete record;
    return false;
}

// The cleanup of an image load: deletes the request record (a Record) the request carries.
template <class Record> void WebImage_FreeRecord(HTTP_REQ_CONTEXT* request)
{
    if (request != nullptr) {
        delete static_cast<Record*>(request->m_userData);
        request->m_userData = nullptr;
    }
}
