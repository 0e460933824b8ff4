/*
 * Reads the SOND and AUDO chunks through a bounded image reader and hands back pointers into the
 * loaded image, copying no sound bytes. Both chunk readers start at ReadList, which checks the
 * chunk and finds its offset words, and then check an entry's range before using it.
 * SoundChunk_ReadBlobs lists the AUDO images first, then matches them to the sounds by the
 * caller's indices. A failure empties the result, and the image must outlive the pointers.
 */
#include "Sound/Sound_Chunk.h"

#include <cstring>

#include "Runner/Runner_ImageReader.h"
#include "Runner/Runner_Load.h"

namespace {

constexpr uint64_t kEntrySize = 36;

// The chunk's own list: its count word and offset words inside the chunk.
bool ReadList(CImageReader& reader, uint32_t chunk, uint8_t* payload, size_t size, uint32_t* count,
              uint64_t* listAt)
{
    reader.SetChunk(chunk);
    // A payload below the image base has no valid offset, so it is refused before OffsetOf runs.
    if (payload == nullptr || payload < reader.Base())
        return reader.Fail("the chunk lies outside the file");
    const uint64_t first = reader.OffsetOf(payload);
    if (!reader.Check(first, size, "sound chunk") || !reader.List(first, first + size, 4, count, "sound list"))
        return false;
    *listAt = first + 4;
    return true;
}

// `at` is the place of the offset word that leads to the text, not of the text itself.
bool Text(CImageReader& reader, uint64_t at, const char** text, const char* what)
{
    return reader.String(reader.U32At(static_cast<size_t>(at)), text, what);
}

}  // namespace

bool SoundChunk_ReadEntries(CImageReader& reader, uint8_t* payload, size_t size,
                            std::vector<std::optional<SoundEntry>>& entries)
{
    entries.clear();
    uint32_t count = 0;
    uint64_t listAt = 0;
    if (!ReadList(reader, ChunkId("SOND"), payload, size, &count, &listAt))
        return false;
    // Slots start empty and an offset of 0 leaves them so, which keeps slot numbers equal to entry
    // numbers.
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        // With the payload at image offset 1000 the offset words start at 1004, after the count,
        // and entry 2 has its word at 1012.
        const uint32_t offset = reader.U32At(static_cast<size_t>(listAt + 4ull * i));
        if (offset == 0)
            continue;
        SoundEntry e;
        // The range check stands first in the chain, so no field is read before all 36 bytes are
        // known to fit.
        if (!reader.Check(offset, kEntrySize, "sound entry") || !Text(reader, offset, &e.name, "sound name") ||
            !Text(reader, offset + 8, &e.extension, "sound extension") ||
            !Text(reader, offset + 12, &e.fileName, "sound file name")) {
            entries.clear();
            return false;
        }
        e.kind = static_cast<int32_t>(reader.U32At(offset + 4));
        e.effects = reader.U32At(offset + 16);
        e.volume = reader.F32At(offset + 20);
        e.pan = reader.F32At(offset + 24);
        e.preload = reader.U32At(offset + 28);
        e.audoIndex = static_cast<int32_t>(reader.U32At(offset + 32));
        entries[i] = e;
    }
    reader.ClearChunk();
    return true;
}

namespace {

// The "AUDO" list's slots: the address of each image's size word, or nullptr for offset 0.
bool ReadImages(CImageReader& reader, uint8_t* payload, size_t size, std::vector<uint8_t*>& images)
{
    uint32_t count = 0;
    uint64_t listAt = 0;
    if (!ReadList(reader, ChunkId("AUDO"), payload, size, &count, &listAt))
        return false;
    images.assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t offset = reader.U32At(static_cast<size_t>(listAt + 4ull * i));
        uint32_t bytes = 0;
        if (offset == 0)
            continue;
        // The 64-bit sum keeps an offset near the top of the 32-bit range from wrapping to a small
        // one.
        if (!reader.U32(offset, &bytes, "sound file size") || !reader.Check(offset + 4ull, bytes, "sound file"))
            return false;
        images[i] = reader.Base() + offset;
    }
    return true;
}

// Each SOND entry's image; an index other than -1 must name a slot of the list that holds one.
bool BindImages(CImageReader& reader, const std::vector<uint8_t*>& images, const std::vector<int32_t>& indices,
                std::vector<uint8_t*>& blobs)
{
    // ReadImages left the reader on AUDO; damage found from here on belongs to a sound entry.
    reader.SetChunk(ChunkId("SOND"));
    for (size_t i = 0; i < indices.size(); ++i) {
        const int32_t index = indices[i];
        if (index == -1)
            continue;
        reader.SetEntry(static_cast<int64_t>(i));
        // The sign is tested before the cast, which would turn -2 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= images.size())
            return reader.Fail("AUDO index %d lies outside the AUDO list of %zu sound files (-1 for none)", index,
                               images.size());
        if (images[static_cast<size_t>(index)] == nullptr)
            return reader.Fail("AUDO index %d names an empty slot of the AUDO list: the sound has no file (-1 for "
                               "a streamed sound)",
                               index);
        blobs[i] = images[static_cast<size_t>(index)];
    }
    return true;
}

}  // namespace

bool SoundChunk_ReadBlobs(CImageReader& reader, uint8_t* payload, size_t size, const std::vector<int32_t>& indices,
                          std::vector<uint8_t*>& blobs)
{
    blobs.assign(indices.size(), nullptr);
    std::vector<uint8_t*> images;
    if (!ReadImages(reader, payload, size, images) || !BindImages(reader, images, indices, blobs)) {
        // BindImages may have filled slots before it met the bad index, so they are emptied again.
        blobs.assign(indices.size(), nullptr);
        return false;
    }
    reader.ClearChunk();
    return true;
}

uint32_t SoundBlob_Size(const uint8_t* blob)
{
    uint32_t size = 0;
    // An image offset need not be a multiple of 4; memcpy reads the word at any alignment.
    std::memcpy(&size, blob, sizeof size);
    return size;
}

bool SoundChunk_ReadFromImage(SoundChunkReader read, uint8_t* payload, size_t size)
{
    CImageReader reader = Runner_ImageReader();
    return read(reader, payload, size);
}
