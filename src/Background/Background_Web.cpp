// Backgrounds added from web addresses, filled when the download's completion runs on the main
// thread during the asynchronous pass.
#include "Background/Background_Web.h"

#include "Background/Background_Class.h"
#include "Background/Background_Table.h"
#include "Graphics/Graphics_WebImage.h"
#include "LoadSave/LoadSave_Http.h"
#include "Graphics/Graphics_Interface.h"

namespace {

bool CreateFrom(CBackgroundImage& background, const BackgroundWebRequest& record, WebImageKind kind,
                const uint8_t* bytes, size_t length)
{
    // Unpacks the bits set by Background_StartWebLoad: flags 5 means transparent and preload
    // without smooth.
    const bool transparent = (record.flags & 1) != 0;
    const bool smooth = (record.flags & 2) != 0;
    const bool preload = (record.flags & 4) != 0;
    return background.CreateFromEncodedData(kind, bytes, length, transparent, smooth, preload, !transparent);
}

}  // namespace

int32_t Background_AsyncLoaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    // The shared completion code gets the lookup by id and the function that fills the background,
    // so only these two are specific to backgrounds.
    return WebImage_FinishLoad<BackgroundWebRequest>(request, userData, mapId, Background_Get, CreateFrom);
}

void Background_AsyncCleanup(HTTP_REQ_CONTEXT* request)
{
    WebImage_FreeRecord<BackgroundWebRequest>(request);
}

bool Background_StartWebLoad(int32_t index, const char* url, bool transparent, bool smooth, bool preload)
{
    CBackgroundImage* background = Background_Get(index);
    if (background == nullptr)
        return false;
    // Renewed before the value is copied into the record, so this request carries the new
    // generation and earlier requests keep an older one.
    background->generation.Renew();
    auto* record = new BackgroundWebRequest{index, (transparent ? 1u : 0u) | (smooth ? 2u : 0u) | (preload ? 4u : 0u),
                                            background->generation.Value()};
    // The record travels with the request as its user data and must outlive this call;
    // Background_AsyncCleanup is the callback that frees it.
    return WebImage_StartLoad(url, Background_AsyncLoaded, Background_AsyncCleanup, record);
}
