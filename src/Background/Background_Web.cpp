// Backgrounds added from web addresses, filled when the download's completion runs on the main
// thread during the asynchronous pass.
#include "Background/Background_Web.h"

#include "Background/Background_Table.h"
#include "Base/Base_Console.h"
#include "Graphics/Graphics_WebImage.h"
#include "IO/LoadSave_Http.h"
#include "Services/Graphics.h"

int32_t Background_AsyncLoaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    const auto* record = static_cast<const BackgroundWebRequest*>(userData);
    const int32_t index = record != nullptr ? record->index : -1;
    const WebImageData data = WebImage_Complete(request, index, mapId);
    CBackgroundImage* background = Background_Get(index);
    if (record == nullptr || data.httpStatus != 200 || data.length == 0 || background == nullptr)
        return kWebImageEvent;
    const bool transparent = (record->flags & 1) != 0;
    const bool smooth = (record->flags & 2) != 0;
    const bool preload = (record->flags & 4) != 0;
    bool ok = false;
    switch (WebImage_Kind(data.bytes, data.length)) {
    case WebImageKind::Jpeg:
        ok = background->CreateFromJPEGData(data.bytes, data.length, transparent, smooth, preload, !transparent);
        break;
    case WebImageKind::Gif:
        ok = background->CreateFromGIFData(data.bytes, data.length, transparent, smooth, preload, !transparent);
        break;
    case WebImageKind::Png:
        ok = background->CreateFromPNGData(data.bytes, data.length, transparent, smooth, preload, !transparent);
        break;
    case WebImageKind::None:
        break;
    }
    if (!ok)
        DebugConsole.Output("Failed to decode data in Sprite_Add %s\n",
                            request != nullptr && request->m_url != nullptr ? request->m_url : "");
    return kWebImageEvent;
}

void Background_AsyncCleanup(HTTP_REQ_CONTEXT* request)
{
    if (request != nullptr) {
        delete static_cast<BackgroundWebRequest*>(request->m_userData);
        request->m_userData = nullptr;
    }
}

bool Background_StartWebLoad(int32_t index, const char* url, bool transparent, bool smooth, bool preload)
{
    auto* record = new BackgroundWebRequest{index, (transparent ? 1u : 0u) | (smooth ? 2u : 0u) | (preload ? 4u : 0u)};
    if (!LoadSave_HttpGet(url, Background_AsyncLoaded, Background_AsyncCleanup, record)) {
        delete record;
        return false;
    }
    return true;
}
