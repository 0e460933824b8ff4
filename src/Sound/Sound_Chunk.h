// The two sound chunks of the game data, read with every offset, size and text checked against
// the image: "SOND" (one 36-byte entry per sound) and "AUDO" (one file image per entry). Both
// audio engines read them through here. A damaged entry prints its line and refuses the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class CImageReader;

// One "SOND" entry; the texts point into the image (nullptr for offset 0).
struct SoundEntry {
    const char* name = nullptr;
    int32_t kind = 0;
    const char* extension = nullptr;
    const char* fileName = nullptr;
    uint32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    uint32_t preload = 0;
    int32_t audoIndex = -1;
};

// One slot per entry of the "SOND" list: the entry, or nothing for offset 0. False, with no slots,
// when the list does not fit the chunk or an entry or one of its texts lies outside the image.
bool SoundChunk_ReadEntries(CImageReader& reader, uint8_t* payload, size_t size,
                            std::vector<std::optional<SoundEntry>>& entries);

// Reads the "AUDO" list and gives each sound of the "SOND" list its file image: `indices` holds
// the AUDO index of each SOND entry (-1: no image, as for a streamed sound, whose file lies beside
// the data file, and for an empty SOND slot: the callers give -1 for every sound that plays from no
// image, whatever its entry says); `blobs` gets one slot per entry, the address of its image's
// size word (the file image follows it) or nullptr for -1. False, with every slot nullptr, when the
// list or any file image does not fit, or when an index lies outside the list or names a slot
// without an image (its line names the SOND entry).
bool SoundChunk_ReadBlobs(CImageReader& reader, uint8_t* payload, size_t size, const std::vector<int32_t>& indices,
                          std::vector<uint8_t*>& blobs);

// Runs a chunk reader over the current data image and answers what it answers: false refuses the
// file (the damage has printed its line).
using SoundChunkReader = bool (*)(CImageReader& reader, uint8_t* payload, size_t size);
bool SoundChunk_ReadFromImage(SoundChunkReader read, uint8_t* payload, size_t size);

// The byte count and the bytes of a blob.
uint32_t SoundBlob_Size(const uint8_t* blob);
inline const uint8_t* SoundBlob_Bytes(const uint8_t* blob)
{
    return blob + 4;
}
