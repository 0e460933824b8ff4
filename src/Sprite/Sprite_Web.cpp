// Sprites added from web addresses: the sprite exists (empty) at once and is filled when the
// download's completion runs on the main thread during the asynchronous pass.
#include "Sprite/Sprite_Web.h"

#include "Graphics/Graphics_WebImage.h"
#include "LoadSave/LoadSave_Http.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Unpacks the options that Sprite_StartWebLoad packed into `flags`, so the bit numbers must agree
// in both places. The preload bit is not used here, and the last argument is simply the opposite
// of transparent.
bool LoadInto(CSprite& sprite, const SpriteWebRequest& record, WebImageKind kind, const uint8_t* bytes, size_t length)
{
    const bool precise = (record.flags & 1) != 0;
    const bool transparent = (record.flags & 2) != 0;
    const bool smooth = (record.flags & 4) != 0;
    return sprite.LoadEncoded(kind, bytes, length, record.frames, precise, transparent, smooth, record.xorigin,
                              record.yorigin, !transparent);
}

}  // namespace

int32_t Sprite_HttpCallback(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    return WebImage_FinishLoad<SpriteWebRequest>(request, userData, mapId, Sprite_Get, LoadInto);
}

void Sprite_HttpCleanup(HTTP_REQ_CONTEXT* request)
{
    WebImage_FreeRecord<SpriteWebRequest>(request);
}

bool Sprite_StartWebLoad(int32_t index, const char* url, int32_t frames, bool precise, bool transparent, bool smooth,
                         bool preload, int32_t xorigin, int32_t yorigin)
{
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr)
        return false;
    // Renewed before the record is made, so that the record carries the new value and the records
    // of earlier loads no longer match.
    sprite->generation.Renew();
    // The values follow the field order of SpriteWebRequest, so reordering its fields breaks this.
    // Precise and smooth together give flags 1 | 4 = 5. The record is freed through
    // Sprite_HttpCleanup.
    auto* record =
        new SpriteWebRequest{index, frames, xorigin, yorigin,
                             (precise ? 1u : 0u) | (transparent ? 2u : 0u) | (smooth ? 4u : 0u) | (preload ? 8u : 0u),
                             sprite->generation.Value()};
    return WebImage_StartLoad(url, Sprite_HttpCallback, Sprite_HttpCleanup, record);
}
