// Web loads of sprites.
#pragma once

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// What a web load remembers until its completion.
struct SpriteWebRequest {
    int32_t index = -1;
    int32_t frames = 1;
    int32_t xorigin = 0;
    int32_t yorigin = 0;
    uint32_t flags = 0;  // bit 0 precise, 1 transparent, 2 smooth, 3 preload
    uint64_t generation = 0;  // of the sprite's content the load is for
};

// Starts the download into the sprite at `index` (which must exist): its content is renewed, so that
// an earlier load still under way is dropped. False when the request cannot be made.
bool Sprite_StartWebLoad(int32_t index, const char* url, int32_t frames, bool precise, bool transparent, bool smooth,
                         bool preload, int32_t xorigin, int32_t yorigin);
// The completion: the event's map in *mapId; decodes JPEG, GIF or PNG bytes of a status-200 answer
// into the sprite when it still holds the content the load was started for (not deleted, replaced
// or loaded again meanwhile). Answers the event number 60 in every case.
int32_t Sprite_HttpCallback(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
// Frees the request's record.
void Sprite_HttpCleanup(HTTP_REQ_CONTEXT* request);
