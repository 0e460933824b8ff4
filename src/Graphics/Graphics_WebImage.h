// What the web loads of sprites and backgrounds share: the asynchronous event's map of a finished
// request and the kind of image its bytes hold.
#pragma once

#include <cstddef>
#include <cstdint>

struct HTTP_REQ_CONTEXT;

// The asynchronous event of image loads.
constexpr int32_t kWebImageEvent = 60;

enum class WebImageKind { None, Jpeg, Gif, Png };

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
