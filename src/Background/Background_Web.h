// Web loads of backgrounds.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// What a web load remembers until its completion.
struct BackgroundWebRequest {
    int32_t index = -1;
    uint32_t flags = 0;  // bit 0 transparent, 1 smooth, 2 preload
    uint64_t generation = 0;  // of the background's content the load is for
};

// Starts the download into the background at `index` (which must exist): its content is renewed, so
// that an earlier load still under way is dropped. False when the request cannot be made.
bool Background_StartWebLoad(int32_t index, const char* url, bool transparent, bool smooth, bool preload);
// The completion: the event's map in *mapId; decodes JPEG, GIF or PNG bytes of a status-200 answer
// into the background when it still exists. Answers the event number 60 in every case.
int32_t Background_AsyncLoaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
void Background_AsyncCleanup(HTTP_REQ_CONTEXT* request);
