// "SPRT": one entry per sprite, its frames on the texture pages, its box and collision masks
// computed from the frames' alpha.
#include <json-c/json.h>

#include <algorithm>
#include <vector>

#include "packgame/Pack_Mask.h"
#include "packgame/Pack_Media.h"
#include "packgame/Pack_MediaInput.h"
#include "packgame/Pack_MediaState.h"
#include "packgame/Pack_SpriteSkeleton.h"

namespace packgame {

namespace {

// The numbers are what "bbox_mode" accepts and what the entry stores. ReadBox uses the first and
// last as its range limits, so a new mode must keep the range gapless.
enum EBboxMode : int32_t { kBboxAutomatic = 0, kBboxFullImage = 1, kBboxManual = 2 };

// One sprite between ReadSprite, which fills it, and WriteSprite, which writes it out. isSkeleton
// tells which half is in use. On the frames path there is at least one frame and all have the same
// size, so frames[0] gives the size of the sprite.
struct SSpriteInput {
    std::string name;
    std::vector<SPackImage> frames;
    // x, then y; read over the whole int32 range, so the origin may lie outside the frame or be
    // negative.
    int32_t origin[2] = {0, 0};
    bool precise = false;
    int32_t bboxMode = kBboxAutomatic;
    // The edges are inclusive: the full box of a 32x32 frame is left 0, top 0, right 31, bottom
    // 31.
    SPackBox box;
    bool isSkeleton = false;
    SPackSkeleton skeleton;
};

// Loads the images in list order, which is also the order of the entry's frame references and of
// precise masks.
bool ReadFrames(CPackContext& ctx, CPackObject& obj, SSpriteInput& input)
{
    json_object* list = nullptr;
    if (!obj.Array("frames", list, true))
        return false;
    const std::string where = obj.Key("frames");
    const size_t count = json_object_array_length(list);
    // Later steps read frames[0] without a check, so an empty list has to stop here.
    if (count == 0)
        return ctx.Fail(where, "a sprite needs at least one frame");
    for (size_t i = 0; i < count; ++i) {
        const std::string key = Pack_ElementKey(where, i);
        json_object* item = json_object_array_get_idx(list, i);
        if (!json_object_is_type(item, json_type_string))
            return ctx.Fail(key, "expected a file name");
        const std::string file = json_object_get_string(item);
        SPackImage frame;
        if (!Pack_LoadPng(ctx, key, file, frame))
            return false;
        // The entry has one width and height for all frames, and frame 0 sets them.
        if (i > 0 && (frame.width != input.frames[0].width || frame.height != input.frames[0].height)) {
            return ctx.Fail(key, Pack_Quoted(file) + " is " + std::to_string(frame.width) + "x" +
                                     std::to_string(frame.height) + " pixels but frame 0 is " +
                                     std::to_string(input.frames[0].width) + "x" +
                                     std::to_string(input.frames[0].height));
        }
        input.frames.push_back(std::move(frame));
    }
    return true;
}

// The box of the sprite's mode: the opaque pixels of all frames, the whole frame, or the given box.
bool ReadBox(CPackContext& ctx, CPackObject& obj, SSpriteInput& input)
{
    int64_t mode = kBboxAutomatic;
    if (!obj.Int("bbox_mode", mode, kBboxAutomatic, kBboxManual))
        return false;
    input.bboxMode = static_cast<int32_t>(mode);
    const int width = input.frames[0].width;
    const int height = input.frames[0].height;
    const SPackBox full{0, 0, width - 1, height - 1};
    if (input.bboxMode != kBboxManual) {
        // A box given beside a computed mode would have no effect, so it is refused instead of
        // being dropped silently.
        if (obj.Has("bbox"))
            return ctx.Fail(obj.Key("bbox"), "only used with bbox_mode 2");
        input.box = full;
    }
    if (input.bboxMode == kBboxManual) {
        int32_t box[4] = {0, 0, 0, 0};
        if (!Pack_IntList(ctx, obj, "bbox", box, 4, 0, INT32_MAX, true))
            return false;
        // Negative values are already excluded by the lower limit of 0 above. Since left is at
        // most right and right is below the width, left is in range too. For a 32x32 frame [0, 0,
        // 31, 31] passes and [0, 0, 32, 31] fails.
        if (box[0] > box[2] || box[1] > box[3] || box[2] >= width || box[3] >= height)
            return ctx.Fail(obj.Key("bbox"), "expected [left, top, right, bottom] inside the " + std::to_string(width) +
                                                 "x" + std::to_string(height) + " frame");
        input.box = SPackBox{box[0], box[1], box[2], box[3]};
    }
    if (input.bboxMode == kBboxAutomatic) {
        // A sprite with no opaque pixel at all keeps the whole frame rather than an inverted box.
        bool any = false;
        // Starts inverted so that the first opaque frame replaces every edge. In frames 32 wide,
        // left starts at 31 and right at 0; bounds of 4 to 10 and then 8 to 20 merge to 4 to 20.
        SPackBox merged{width - 1, height - 1, 0, 0};
        for (const SPackImage& frame : input.frames) {
            SPackBox bounds;
            if (!Pack_OpaqueBounds(frame, bounds))
                continue;
            any = true;
            merged.left = std::min(merged.left, bounds.left);
            merged.top = std::min(merged.top, bounds.top);
            merged.right = std::max(merged.right, bounds.right);
            merged.bottom = std::max(merged.bottom, bounds.bottom);
        }
        if (any)
            input.box = merged;
    }
    return true;
}

// A skeleton takes the place of the frames; its bounds come from its bounding boxes, so the keys
// of the frames' origin, box and masks are refused beside it.
bool ReadSkeletonSprite(CPackContext& ctx, CPackObject& obj, SSpriteInput& input)
{
    if (obj.Has("frames"))
        return ctx.Fail(obj.Key("skeleton"), "a sprite has either \"frames\" or \"skeleton\", not both");
    for (const char* key : {"origin", "precise", "bbox_mode", "bbox"})
        if (obj.Has(key))
            return ctx.Fail(obj.Key(key), "not used with \"skeleton\"");
    input.isSkeleton = true;
    return Pack_ReadSkeleton(ctx, obj.Get("skeleton"), obj.Key("skeleton"), input.skeleton);
}

bool ReadSprite(CPackContext& ctx, json_object* json, const std::string& where, SSpriteInput& input)
{
    CPackObject obj(ctx, json, where);
    if (!obj.CheckKeys({"name", "frames", "skeleton", "origin", "precise", "bbox_mode", "bbox"}))
        return false;
    if (!obj.String("name", input.name, true))
        return false;
    // A sprite with both keys is refused inside this branch. One with neither goes on to
    // ReadFrames, where the missing list is the error.
    if (obj.Has("skeleton"))
        return ReadSkeletonSprite(ctx, obj, input);
    // The order matters: ReadBox measures the loaded frames, and && stops at the first failure, so
    // it runs only when ReadFrames has succeeded.
    return ReadFrames(ctx, obj, input) &&
           Pack_IntList(ctx, obj, "origin", input.origin, 2, INT32_MIN, INT32_MAX) &&
           obj.Bool("precise", input.precise) && ReadBox(ctx, obj, input);
}

// Precise sprites get one mask per frame from its alpha; the others one mask of their box (the
// runner reads at least one mask from every entry).
std::vector<std::vector<uint8_t>> MakeMasks(const SSpriteInput& input)
{
    std::vector<std::vector<uint8_t>> masks;
    if (input.precise) {
        for (const SPackImage& frame : input.frames)
            masks.push_back(Pack_AlphaMaskBits(frame));
    } else {
        // Needs the box that ReadBox sets in every mode, not just the manual one.
        masks.push_back(Pack_BoxMaskBits(input.frames[0].width, input.frames[0].height, input.box));
    }
    return masks;
}

// A skeleton's entry: its size from the JSON, no box, origin or frames of its own, then its payload.
void WriteSkeletonSprite(CPackChunk& chunk, const SSpriteInput& input)
{
    // The fields up to the frame count follow the same order as in WriteSprite; a change to one
    // layout must be made in both.
    chunk.String(input.name);
    chunk.I32(input.skeleton.width);
    chunk.I32(input.skeleton.height);
    for (int i = 0; i < 4; ++i)
        chunk.I32(0);  // box
    chunk.U32(1);      // transparent
    chunk.U32(0);      // smooth
    chunk.U32(1);      // preload
    chunk.I32(kBboxAutomatic);
    chunk.U32(0);  // precise
    chunk.I32(0);  // origin
    chunk.I32(0);
    // Stands where WriteSprite puts the frame count, which is at least 1 there, so the two kinds
    // of entry can be told apart.
    chunk.I32(-1);  // a payload in place of frames
    Pack_WriteSkeletonPayload(chunk, input.skeleton);
    // The payload ends with PNG bytes of arbitrary length, so the position needs rounding up.
    chunk.Align(4);
}

// Hands the frames to the media state first and writes the entry only once all are accepted, so a
// refused image leaves no half-written fields. Where a frame lies on a texture page is not known
// yet; the entry holds references that Pack_WriteTextures fills in later.
bool WriteSprite(CPackContext& ctx, CPackMediaState& media, CPackChunk& chunk, const std::string& where,
                 SSpriteInput& input)
{
    if (input.isSkeleton) {
        WriteSkeletonSprite(chunk, input);
        return true;
    }
    const std::vector<std::vector<uint8_t>> masks = MakeMasks(input);
    std::vector<int> items;
    for (size_t i = 0; i < input.frames.size(); ++i) {
        // The item number identifies the image in the atlas; a negative one means failure.
        const int item = media.AddImage(ctx, Pack_ElementKey(where + ".frames", i), input.frames[i]);
        if (item < 0)
            return false;
        items.push_back(item);
    }
    chunk.String(input.name);
    chunk.I32(input.frames[0].width);
    chunk.I32(input.frames[0].height);
    // The order is left, right, bottom, top, unlike SPackBox's left, top, right, bottom. A full
    // 32x32 box is written as 0, 31, 31, 0.
    chunk.I32(input.box.left);
    chunk.I32(input.box.right);
    chunk.I32(input.box.bottom);
    chunk.I32(input.box.top);
    chunk.U32(1);  // transparent
    chunk.U32(0);  // smooth
    chunk.U32(1);  // preload
    chunk.I32(input.bboxMode);
    chunk.U32(input.precise ? 1 : 0);
    chunk.I32(input.origin[0]);
    chunk.I32(input.origin[1]);
    chunk.I32(static_cast<int32_t>(items.size()));
    for (int item : items)
        media.ReferenceEntry(chunk, item);
    // Only the count is stored; the masks follow back to back with no length of their own.
    chunk.U32(static_cast<uint32_t>(masks.size()));
    for (const std::vector<uint8_t>& mask : masks)
        chunk.Bytes(mask.data(), mask.size());
    chunk.Align(4);
    return true;
}

}  // namespace

// Reads and writes one sprite at a time, so an error in a later sprite is found after earlier ones
// are in the chunk. It must run before Pack_WriteTextures, which builds the pages from the images
// gathered here.
bool Pack_WriteSprites(CPackContext& ctx, json_object* sprites)
{
    size_t count = 0;
    if (!Pack_MediaList(ctx, sprites, "sprites", count))
        return false;
    CPackMediaState& media = Pack_GetMediaState(ctx);
    CPackChunk& chunk = ctx.Chunk("SPRT");
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const std::string where = Pack_ElementKey("sprites", i);
        SSpriteInput input;
        if (!ReadSprite(ctx, json_object_array_get_idx(sprites, i), where, input))
            return false;
        // Points the list slot at the current position, so nothing may be written to the chunk
        // between this call and the entry's first field.
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        if (!WriteSprite(ctx, media, chunk, where, input))
            return false;
    }
    chunk.Align(4);
    return true;
}

}  // namespace packgame
