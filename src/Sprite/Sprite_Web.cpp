// Sprites added from web addresses: the sprite exists (empty) at once and is filled when the
// download's completion runs on the main thread during the asynchronous pass.
#include "Sprite/Sprite_Web.h"

#include "Base/Base_Console.h"
#include "Graphics/Graphics_WebImage.h"
#include "IO/LoadSave_Http.h"
#include "Services/Graphics.h"
#include "Sprite/Sprite_Table.h"

int32_t Sprite_HttpCallback(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    const auto* record = static_cast<const SpriteWebRequest*>(userData);
    const int32_t index = record != nullptr ? record->index : -1;
    const WebImageData data = WebImage_Complete(request, index, mapId);
    CSprite* sprite = Sprite_Get(index);
    if (record == nullptr || data.httpStatus != 200 || data.length == 0 || sprite == nullptr)
        return kWebImageEvent;
    const bool precise = (record->flags & 1) != 0;
    const bool transparent = (record->flags & 2) != 0;
    const bool smooth = (record->flags & 4) != 0;
    bool ok = false;
    switch (WebImage_Kind(data.bytes, data.length)) {
    case WebImageKind::Jpeg:
        ok = sprite->LoadJPEG(data.bytes, data.length, record->frames, precise, transparent, smooth, record->xorigin,
                              record->yorigin, !transparent);
        break;
    case WebImageKind::Gif:
        ok = sprite->LoadGIF(data.bytes, data.length, record->frames, precise, transparent, smooth, record->xorigin,
                             record->yorigin, !transparent);
        break;
    case WebImageKind::Png:
        ok = sprite->LoadPNG(data.bytes, data.length, record->frames, precise, transparent, smooth, record->xorigin,
                             record->yorigin, !transparent);
        break;
    case WebImageKind::None:
        break;
    }
    if (!ok)
        DebugConsole.Output("Failed to decode data in Sprite_Add %s\n",
                            request != nullptr && request->m_url != nullptr ? request->m_url : "");
    return kWebImageEvent;
}

void Sprite_HttpCleanup(HTTP_REQ_CONTEXT* request)
{
    if (request != nullptr) {
        delete static_cast<SpriteWebRequest*>(request->m_userData);
        request->m_userData = nullptr;
    }
}

bool Sprite_StartWebLoad(int32_t index, const char* url, int32_t frames, bool precise, bool transparent, bool smooth,
                         bool preload, int32_t xorigin, int32_t yorigin)
{
    auto* record =
        new SpriteWebRequest{index, frames, xorigin, yorigin,
                             (precise ? 1u : 0u) | (transparent ? 2u : 0u) | (smooth ? 4u : 0u) | (preload ? 8u : 0u)};
    if (!LoadSave_HttpGet(url, Sprite_HttpCallback, Sprite_HttpCleanup, record)) {
        delete record;
        return false;
    }
    return true;
}
