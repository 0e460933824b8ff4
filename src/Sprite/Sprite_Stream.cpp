// The stream forms of one sprite and of the whole sprite table.
#include "Sprite/Sprite_Class.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/Sprite_TableLoad.h"

#include "Graphics/Graphics_Bitmap32.h"
#include "Graphics_API/Image_Pixels.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Stream.h"
#include "Support/Support_StreamZlib.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kSpriteStreamFull = 542;  // size, box and flags, masks made from the frames
constexpr int32_t kSpriteStreamRaw = 800;   // origin, frames and stored masks
// The same number as kSpriteStreamRaw and kTableStreamZipped, so only the place in the stream
// tells which record a tag of 800 opens.
constexpr int32_t kMaskStreamTag = 800;
constexpr int32_t kTableStream = 400;
constexpr int32_t kTableStreamZipped = 800;

// Lets a unique_ptr own the stream that ZDecompressStream returns, so each early return in the
// table loader still releases it.
struct StreamFree {
    void operator()(CStream* stream) const { CStream_Delete(stream); }
};
struct TextFree {
    void operator()(char* text) const { MEM_FREE(text); }
};

// Reads n int32 records; false when fewer remain (a cut-short record would otherwise read as 0).
bool ReadIntegers(CStream* stream, int32_t* out, int n)
{
    // The byte count is worked out in 64 bits and checked before anything is read, so a refused
    // call leaves the stream where it was. For n = 14 it asks for 56 bytes.
    if (stream->Remaining() < int64_t{4} * n)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = stream->ReadInteger();
    return true;
}

// Reads `count` frame bitmap records; each must be a valid image of the first frame's size (or of
// width x height when those are given) no larger than a run-time frame may be.
bool ReadFrames(CStream* stream, int32_t count, int32_t* width, int32_t* height,
                std::vector<std::unique_ptr<CBitmap32>>* frames)
{
    // Nothing is reserved from the count, since frames are appended one by one and the first bad
    // record ends the loop. Frames read before a failure stay in the vector, and the caller has to
    // drop them.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateFromStream(stream));
        if (!bitmap->IsValid() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0 ||
            bitmap->GetWidth() > CSprite::kLargestFrame || bitmap->GetHeight() > CSprite::kLargestFrame)
            return false;
        // A caller that passes 0 takes its size from the first frame. One that passes a positive
        // size never enters this branch, so its first frame is checked like the others.
        if (*width <= 0) {
            *width = bitmap->GetWidth();
            *height = bitmap->GetHeight();
        }
        if (bitmap->GetWidth() != *width || bitmap->GetHeight() != *height)
            return false;
        frames->push_back(std::move(bitmap));
    }
    return true;
}

}  // namespace

// An index below MaskCount() replaces that mask and one equal to it appends, so masks must arrive
// in order without gaps. The width and height of the sprite must already be set, because the
// header is compared with them.
bool CSprite::LoadMaskFromStream(int32_t index, CStream* stream)
{
    int32_t header[7];  // tag, width, height, four unused
    if (stream == nullptr || index < 0 || index > MaskCount() || !ReadIntegers(stream, header, 7))
        return false;
    if (header[0] != kMaskStreamTag || header[1] != width || header[2] != height)
        return false;
    // Each pixel takes a 4-byte record, so a 32 x 32 mask needs 4096 bytes. Checking this first
    // means the vector is allocated only when the stream can fill it.
    const int64_t size = int64_t{width} * height;
    if (stream->Remaining() < size * 4)
        return false;
    std::vector<uint8_t> mask(static_cast<size_t>(size));
    for (uint8_t& solid : mask)
        solid = stream->ReadBoolean() ? 1 : 0;
    if (index == MaskCount())
        m_masks.push_back(std::move(mask));
    else
        m_masks[static_cast<size_t>(index)] = std::move(mask);
    return true;
}

// Clears the sprite first, then reads one of two forms chosen by the tag. An unknown tag or a
// failure at any step ends in a second Clear(), so a half-read sprite never remains.
bool CSprite::LoadFromStream(CStream* stream)
{
    Clear();
    if (stream == nullptr || stream->Remaining() < 4)
        return false;
    const int32_t tag = stream->ReadInteger();
    bool loaded = false;
    if (tag == kSpriteStreamFull) {
        int32_t f[14];  // size, box (left, right, bottom, top), three flags, box mode, precise, origin, frames
        // The && order matters: f holds no values until ReadIntegers has succeeded, and
        // Image_SizeFits sees only positive sizes.
        loaded = ReadIntegers(stream, f, 14) && f[0] > 0 && f[1] > 0 && Image_SizeFits(f[0], f[1]) &&
                 f[9] >= kBboxAutomatic && f[9] <= kBboxManual && f[13] >= 0;
        if (loaded) {
            width = f[0];
            height = f[1];
            bboxLeft = f[2];
            bboxRight = f[3];
            bboxBottom = f[4];
            bboxTop = f[5];
            transparent = f[6] != 0;
            smooth = f[7] != 0;
            preload = f[8] != 0;
            bboxMode = f[9];
            precise = f[10] != 0;
            xOrigin = f[11];
            yOrigin = f[12];
            // The size is already positive here, so each frame must match it. A count of 0 passes
            // and leaves a sprite with a size but no frames.
            loaded = ReadFrames(stream, f[13], &width, &height, &frameBitmaps);
            frameCount = f[13];
        }
        if (loaded) {
            CreateMask();
            ComputeBoundingRadius();
        }
    } else if (tag == kSpriteStreamRaw) {
        int32_t f[3];  // origin, frames
        loaded = ReadIntegers(stream, f, 3) && f[2] >= 0;
        if (loaded) {
            xOrigin = f[0];
            yOrigin = f[1];
            int32_t w = 0;
            int32_t h = 0;
            loaded = ReadFrames(stream, f[2], &w, &h, &frameBitmaps) && stream->Remaining() >= 4;
            frameCount = f[2];
            // Must come before the masks, whose headers are checked against this size. Without
            // frames, w stays 0 and the size is left alone.
            if (w > 0) {
                width = w;
                height = h;
            }
        }
        if (loaded) {
            // The flag selects one mask per frame or a single one: with 8 frames, 8 masks are read
            // when it is set and 1 when it is not.
            const int32_t masks = stream->ReadBoolean() ? frameCount : 1;
            for (int32_t i = 0; i < masks && loaded; ++i)
                loaded = LoadMaskFromStream(i, stream);
        }
        if (loaded)
            ComputeBoundingBox();
    }
    if (!loaded) {
        Clear();
        return false;
    }
    InitTexture();
    InitLocalTPE();
    return true;
}

// Builds every sprite in local storage and touches the live table only in the last step, so each
// early return leaves that table unchanged.
bool Sprite_LoadFromStream(CStream* stream)
{
    if (stream == nullptr || stream->Remaining() < 8)
        return false;
    const int32_t tag = stream->ReadInteger();
    const int32_t count = stream->ReadInteger();
    // Every index takes at least one int32, so a count beyond that is damage.
    if ((tag != kTableStream && tag != kTableStreamZipped) || count < 0 || count > stream->Remaining() / 4)
        return false;
    std::vector<SpriteLoaded> loaded(static_cast<size_t>(count));
    // Owns the texts that loaded[i].name only points to. They must live until Sprite_ReplaceTable
    // has duplicated them.
    std::vector<std::unique_ptr<char, TextFree>> names(static_cast<size_t>(count));
    for (size_t i = 0; i < loaded.size(); ++i) {
        std::unique_ptr<CStream, StreamFree> zipped;
        CStream* record = stream;
        // In the zipped form each index has its own stream, freed at the end of its loop pass.
        // Otherwise all records are read in turn from the outer stream.
        if (tag == kTableStreamZipped) {
            zipped.reset(ZDecompressStream(stream));
            record = zipped.get();
        }
        if (record == nullptr || record->Remaining() < 4)
            return false;
        // The sprite pointer stays null, which keeps the index as an empty slot so that later ids
        // do not shift.
        if (!record->ReadBoolean())
            continue;
        char* name = nullptr;
        record->ReadString(&name);
        names[i].reset(name);
        loaded[i].name = name;
        loaded[i].sprite = std::make_unique<CSprite>();
        if (!loaded[i].sprite->LoadFromStream(record))
            return false;
    }
    Sprite_ReplaceTable(std::move(loaded));
    return true;
}
