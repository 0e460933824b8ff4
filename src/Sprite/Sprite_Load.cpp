// Reading sprites from the "SPRT" chunk of the game data. Every entry is checked against the chunk
// before anything of it is kept: a damaged entry refuses the whole chunk with a failure line.
#include <utility>
#include <vector>

#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Mask.h"
#include "Sprite/Sprite_Table.h"
#include "Sprite/Sprite_TableLoad.h"
#include "Sprite/Sprite_Vector.h"

namespace {

// name, width, height, box (left, right, bottom, top), transparent, smooth, preload, bbox mode,
// precise, origin, frame count
constexpr uint64_t kEntryHeaderSize = 60;
// A payload entry: the header, a skipped word, the kind.
constexpr uint64_t kPayloadHeaderSize = 68;
// Where the vector payload starts, after one more skipped word.
constexpr uint64_t kVectorPayloadAt = 72;

// Reads a word as signed, so 0xFFFFFFFF gives -1. The callers check the range with CheckWithin
// before reading.
int32_t I32At(const CImageReader& reader, uint64_t offset)
{
    return static_cast<int32_t>(reader.U32At(static_cast<size_t>(offset)));
}

}  // namespace

// Fills the sprite from one entry; `entry`, `first` and `end` are offsets from the reader's base.
// A failure can leave fields half set, so the caller must drop the sprite on false, as
// Sprite_LoadChunk does.
bool CSprite::LoadFromChunk(CImageReader& reader, uint64_t entry, uint64_t first, uint64_t end)
{
    Clear();
    // This one check covers every fixed field read below, the last being the frame count at entry
    // + 56.
    if (!reader.CheckWithin(entry, kEntryHeaderSize, first, end, "sprite entry"))
        return false;
    width = I32At(reader, entry + 4);
    height = I32At(reader, entry + 8);
    // Refusing negative sizes here lets the mask code further down work out its byte counts from
    // them directly.
    if (width < 0 || height < 0)
        return reader.Fail("sprite size %d x %d is negative", width, height);
    bboxLeft = I32At(reader, entry + 12);
    bboxRight = I32At(reader, entry + 16);
    bboxBottom = I32At(reader, entry + 20);
    bboxTop = I32At(reader, entry + 24);
    transparent = reader.U32At(static_cast<size_t>(entry + 28)) != 0;
    smooth = reader.U32At(static_cast<size_t>(entry + 32)) != 0;
    preload = reader.U32At(static_cast<size_t>(entry + 36)) != 0;
    bboxMode = I32At(reader, entry + 40);
    precise = reader.U32At(static_cast<size_t>(entry + 44)) != 0;
    xOrigin = I32At(reader, entry + 48);
    yOrigin = I32At(reader, entry + 52);
    const int32_t frames = I32At(reader, entry + 56);
    // The radius is wanted for view culling whether or not the entry carries masks.
    ComputeBoundingRadius();

    // A frame count of -1 marks an entry that carries a payload in place of a frame list; the kind
    // at entry + 64 then picks the parser.
    if (frames == -1) {
        if (!reader.CheckWithin(entry, kPayloadHeaderSize, first, end, "sprite payload header"))
            return false;
        const int32_t payloadKind = I32At(reader, entry + 64);
        if (payloadKind == kKindVector) {
            // Besides guarding the header, this check keeps the length end - (entry +
            // kVectorPayloadAt) passed to the parser from wrapping below zero.
            if (!reader.CheckWithin(entry, kVectorPayloadAt, first, end, "vector sprite payload"))
                return false;
            auto data = std::make_unique<CVectorSprite>();
            const char* reason = "";
            if (!VectorSprite_Parse(reader.Base() + entry + kVectorPayloadAt, end - (entry + kVectorPayloadAt),
                                    data.get(), &reason))
                return reader.Fail("vector sprite: %s", reason);
            fromDataFile = 1;
            TakeVectorData(std::move(data), xOrigin, yOrigin);
        } else if (payloadKind == kKindSkeleton) {
            // The skeleton loader checks its own, longer header and its blocks against the same
            // bounds.
            return LoadSkeletonPayload(reader, entry, first, end);
        } else {
            return reader.Fail("sprite payload kind %d is neither vector (1) nor skeleton (2)", payloadKind);
        }
        return true;
    }
    if (frames < 0)
        return reader.Fail("sprite frame count %d", frames);

    uint64_t at = entry + kEntryHeaderSize;
    // The product is taken in 64 bits because a large count times 4 would overflow 32. Checking it
    // before the resize also keeps a damaged count from causing a huge allocation.
    if (!reader.CheckWithin(at, 4 * static_cast<uint64_t>(frames), first, end, "sprite frame list"))
        return false;
    pageEntries.resize(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        const uint32_t offset = reader.U32At(static_cast<size_t>(at + 4 * static_cast<uint64_t>(i)));
        // A zero offset is accepted without a check. Other entries are tested with Check, which is
        // not given the chunk's bounds, so they may lie elsewhere in the data.
        if (offset != 0 && !reader.Check(offset, sizeof(TexturePageEntry), "sprite frame page entry"))
            return false;
        // These are pointers made from the reader's base, not copies of the entries, so the data
        // must outlive the sprite's use of them.
        pageEntries[static_cast<size_t>(i)] =
            reinterpret_cast<TexturePageEntry*>(Runner_FixOffset(offset, reader.Base()));
    }
    frameCount = frames;
    at += 4 * static_cast<uint64_t>(frames);

    uint32_t maskCount = 0;
    // Bytes of one mask: a 10 x 4 sprite has 2 bytes per row, so 8.
    const uint64_t maskBytes = SpriteMask_BitBytes(width, height);
    if (!reader.CheckWithin(at, 4, first, end, "sprite mask count") || !reader.U32(at, &maskCount, "sprite mask count"))
        return false;
    at += 4;
    // Dividing the remaining bytes avoids the overflow that multiplying count by size could bring,
    // and the first test avoids dividing by zero. With 100 bytes left and 8 per mask, 12 masks
    // pass and 13 fail. The vector below is sized only after this.
    if (maskBytes != 0 && maskCount > (end - at) / maskBytes)
        return reader.Fail("%u sprite masks of %llu bytes do not fit the chunk", maskCount,
                           static_cast<unsigned long long>(maskBytes));
    // An empty frame has nothing to test: its masks (of no bytes) are not kept.
    if (maskCount == 0 || maskBytes == 0)
        return true;
    std::vector<SpriteMask> masks(maskCount);
    // The masks lie back to back, so each one starts where the previous one's bit rows end.
    for (SpriteMask& mask : masks) {
        mask = SpriteMask_FromBits(reader.Base() + at, width, height);
        at += maskBytes;
    }
    SetMasks(std::move(masks));
    return true;
}

// Loads all sprites or none: they gather in a local vector, and the sprite table is replaced only
// after the last entry has been read.
bool Sprite_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size)
{
    reader.SetChunk(ChunkId("SPRT"));
    // OffsetOf needs a payload at or after the base; an earlier pointer has no valid offset.
    if (payload == nullptr || payload < reader.Base())
        return reader.Fail("the chunk lies outside the file");
    const uint64_t first = reader.OffsetOf(payload);
    const uint64_t end = first + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "sprites") || !reader.List(first, end, 4, &count, "sprite list"))
        return false;

    std::vector<SpriteLoaded> loaded(count);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        // The chunk starts with the count word, followed by one offset per sprite, so sprite 2's
        // offset is at first + 12.
        const uint32_t entry = reader.U32At(static_cast<size_t>(first + 4 + 4 * static_cast<uint64_t>(i)));
        // A zero offset leaves an empty slot and does not shift later sprites, which keep their
        // index from the list.
        if (entry == 0)
            continue;
        auto sprite = std::make_unique<CSprite>();
        const char* name = nullptr;
        // The name comes second because LoadFromChunk has by then checked the header whose first
        // word holds the name's offset.
        if (!sprite->LoadFromChunk(reader, entry, first, end) ||
            !reader.String(reader.U32At(entry), &name, "sprite name"))
            return false;
        loaded[i].sprite = std::move(sprite);
        loaded[i].name = name;
    }
    reader.ClearChunk();
    Sprite_ReplaceTable(std::move(loaded));
    return true;
}

// Runs the chunk loader with the runner's image reader; the third argument is not used.
bool Sprite_Load(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    return Sprite_LoadChunk(reader, payload, size);
}
