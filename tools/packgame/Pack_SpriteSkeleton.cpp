/*
 * Loads the three files of a skeleton into an SPackSkeleton, checks them against each other, and
 * serialises the result as the tail of a sprite entry. The PNG is decoded for its size, the atlas
 * is parsed and compared with the PNG's name and size, and the JSON is parsed over that atlas. The
 * decoded image and the parsed objects serve only for checks and sizes; the payload is written
 * from the file bytes kept in the struct. Writing checks nothing itself, so it needs a struct from
 * a successful read.
 */
#include "packgame/Pack_SpriteSkeleton.h"

#include <cmath>

#include "Sprite/Skeleton/Skeleton_Atlas.h"
#include "Sprite/Skeleton/Skeleton_Data.h"
#include "Sprite/Skeleton/Skeleton_Scramble.h"
#include "packgame/Pack_Image.h"
#include "packgame/Pack_Png.h"

namespace packgame {

namespace {

constexpr uint32_t kSkeletonPayloadKind = 2;

// The file name after the last folder separator.
std::string SkeletonFileName(const std::string& path)
{
    // Both separators count on any platform: "art/hero.png" and "art\hero.png" both give
    // "hero.png".
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A size from the JSON as the entry's integer: whole, 0 to 2^31 - 1, else 0.
int32_t SkeletonSize(float value)
{
    // As a float the limit rounds to 2^31, so the strict comparison keeps the cast in range. NaN
    // and infinity give 0, and 120.7 becomes 120.
    return std::isfinite(value) && value >= 0 && value < 2147483647.0f ? static_cast<int32_t>(value) : 0;
}

// Works on a copy, because the scrambling happens in place and the sprite's text is const.
void SkeletonScrambled(CPackChunk& chunk, const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    Skeleton_Scramble(bytes.data(), bytes.size());
    chunk.Bytes(bytes.data(), bytes.size());
}

}  // namespace

bool Pack_ReadSkeleton(CPackContext& ctx, json_object* value, const std::string& key, SPackSkeleton& out)
{
    CPackObject obj(ctx, value, key);
    if (!obj.Valid() || !obj.CheckKeys({"json", "atlas", "page"}))
        return false;
    std::string jsonFile, atlasFile, pageFile;
    if (!obj.String("json", jsonFile, true) || !obj.String("atlas", atlasFile, true) ||
        !obj.String("page", pageFile, true))
        return false;
    std::vector<uint8_t> json, atlas;
    if (!ctx.ReadFile(obj.Key("json"), jsonFile, json) || !ctx.ReadFile(obj.Key("atlas"), atlasFile, atlas) ||
        !ctx.ReadFile(obj.Key("page"), pageFile, out.page))
        return false;
    out.json.assign(json.begin(), json.end());
    out.atlas.assign(atlas.begin(), atlas.end());
    SPackImage image;
    std::string error;
    if (!Pack_DecodePng(out.page.data(), out.page.size(), image, error))
        return ctx.Fail(obj.Key("page"), Pack_Quoted(pageFile) + ": " + error);
    CSkeletonAtlas pages;
    if (!pages.Read(out.atlas.data(), out.atlas.size(), error))
        return ctx.Fail(obj.Key("atlas"), Pack_Quoted(atlasFile) + ": " + error);
    // The payload has room for a single PNG block.
    if (pages.pages.size() != 1)
        return ctx.Fail(obj.Key("atlas"), Pack_Quoted(atlasFile) + " must have exactly one page, not " +
                                              std::to_string(pages.pages.size()));
    const SkeletonAtlasPage& page = pages.pages.front();
    if (page.name != SkeletonFileName(pageFile))
        return ctx.Fail(obj.Key("atlas"), Pack_Quoted(atlasFile) + " names its page " + Pack_Quoted(page.name) +
                                              ", not " + Pack_Quoted(SkeletonFileName(pageFile)));
    if (page.width != image.width || page.height != image.height)
        return ctx.Fail(obj.Key("atlas"), Pack_Quoted(atlasFile) + " gives its page the size " +
                                              std::to_string(page.width) + "x" + std::to_string(page.height) + " but " +
                                              Pack_Quoted(pageFile) + " is " + std::to_string(image.width) + "x" +
                                              std::to_string(image.height));
    CSkeletonData data;
    // The atlas is passed in, so it must have been read before this point.
    if (!data.Read(out.json.data(), out.json.size(), &pages, error))
        return ctx.Fail(obj.Key("json"), Pack_Quoted(jsonFile) + ": " + error);
    // Sizes are set after the last check. After a failure the texts and page may already be
    // filled, so the caller must not use the struct.
    out.pageWidth = image.width;
    out.pageHeight = image.height;
    out.width = SkeletonSize(data.width);
    out.height = SkeletonSize(data.height);
    return true;
}

void Pack_WriteSkeletonPayload(CPackChunk& chunk, const SPackSkeleton& skeleton)
{
    chunk.U32(0);
    chunk.U32(kSkeletonPayloadKind);
    chunk.U32(0);
    // Scrambling keeps the byte count, so the plain texts' lengths hold for the scrambled blocks.
    // The lengths must stay in the order of the blocks below.
    chunk.U32(static_cast<uint32_t>(skeleton.json.size()));
    chunk.U32(static_cast<uint32_t>(skeleton.atlas.size()));
    chunk.U32(static_cast<uint32_t>(skeleton.page.size()));
    chunk.I32(skeleton.pageWidth);
    chunk.I32(skeleton.pageHeight);
    SkeletonScrambled(chunk, skeleton.json);
    SkeletonScrambled(chunk, skeleton.atlas);
    chunk.Bytes(skeleton.page.data(), skeleton.page.size());
}

}  // namespace packgame
