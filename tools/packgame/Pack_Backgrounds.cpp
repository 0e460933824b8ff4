// "BGND": one entry per background, its image on the texture pages.
#include <json-c/json.h>

#include "packgame/Pack_Media.h"
#include "packgame/Pack_MediaInput.h"
#include "packgame/Pack_MediaState.h"

namespace packgame {

namespace {

// Everything that can fail comes before the first write to the chunk, so a bad key, a missing name
// or an unusable image leaves no bytes of a half-written entry.
bool WriteBackground(CPackContext& ctx, CPackMediaState& media, CPackChunk& chunk, json_object* json,
                     const std::string& where)
{
    CPackObject obj(ctx, json, where);
    std::string name;
    std::string file;
    SPackImage image;
    if (!obj.CheckKeys({"name", "image"}) || !obj.String("name", name, true) || !obj.String("image", file, true) ||
        !Pack_LoadPng(ctx, obj.Key("image"), file, image))
        return false;
    const int item = media.AddImage(ctx, obj.Key("image"), std::move(image));
    if (item < 0)
        return false;
    chunk.String(name);
    chunk.U32(0);  // transparent: the image's own alpha is used, no colour is keyed out
    chunk.U32(0);  // smooth
    chunk.U32(1);  // preload
    media.ReferenceEntry(chunk, item);
    return true;
}

}  // namespace

bool Pack_WriteBackgrounds(CPackContext& ctx, json_object* backgrounds)
{
    size_t count = 0;
    if (!Pack_MediaList(ctx, backgrounds, "backgrounds", count))
        return false;
    CPackMediaState& media = Pack_GetMediaState(ctx);
    CPackChunk& chunk = ctx.Chunk("BGND");
    // All slots are reserved before any entry: with 3 backgrounds, the count and slots take 4 + 12
    // = 16 bytes and the first entry follows them.
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // Has to come before the entry is written, since the slot records the current end of the
        // payload as the entry's start.
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!WriteBackground(ctx, media, chunk, json_object_array_get_idx(backgrounds, i),
                             Pack_ElementKey("backgrounds", i)))
            return false;
    }
    return true;
}

}  // namespace packgame
