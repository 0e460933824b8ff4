/*
 * Gathers images in one atlas and notes which chunk places must later hold a page entry's offset,
 * in a single state that the context owns and creates on the first Pack_GetMediaState call.
 */
#include "packgame/Pack_MediaState.h"

#include <memory>

namespace packgame {

int CPackMediaState::AddImage(CPackContext& ctx, const std::string& key, SPackImage image)
{
    // The size is read before the move, because the error text needs it and image may be empty
    // afterwards.
    const int width = image.width;
    const int height = image.height;
    const int item = m_atlas.Add(std::move(image));
    if (item < 0) {
        ctx.Fail(key, "image of " + std::to_string(width) + "x" + std::to_string(height) +
                          " pixels does not fit a texture page (largest " + std::to_string(kPackImageMaxSide) + "x" +
                          std::to_string(kPackImageMaxSide) + ")");
    }
    return item;
}

void CPackMediaState::ReferenceEntry(CPackChunk& chunk, int item)
{
    // Reserve32 takes the u32's place in the chunk now, so call this exactly where the field
    // belongs. The chunk's address is kept, so the chunk must not move.
    m_refs.push_back(SEntryRef{&chunk, chunk.Reserve32(), item});
}

CPackMediaState& Pack_GetMediaState(CPackContext& ctx)
{
    if (!ctx.mediaState)
        ctx.mediaState = std::make_shared<CPackMediaState>();
    return *static_cast<CPackMediaState*>(ctx.mediaState.get());
}

CPackMediaState* Pack_FindMediaState(CPackContext& ctx)
{
    return static_cast<CPackMediaState*>(ctx.mediaState.get());
}

}  // namespace packgame
