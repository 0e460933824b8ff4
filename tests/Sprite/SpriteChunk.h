// Hand-made "SPRT" chunks: entries written word by word into one byte buffer that stands for the
// whole data image (offsets count from its first byte), and a reader over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runner/ChunkBytes.h"
#include "Runner/Runner_ImageReader.h"
#include "Sprite/Sprite_Table.h"

struct SpriteEntryDesc {
    std::string name = "spr";
    int32_t width = 8;
    int32_t height = 8;
    int32_t left = 0, right = 7, bottom = 7, top = 0;
    uint32_t transparent = 1, smooth = 0, preload = 1;
    int32_t bboxMode = 0;
    uint32_t precise = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    int32_t frameCount = 1;              // -1: a payload of `payloadKind`
    std::vector<uint32_t> frameEntries;  // page-entry offsets; missing ones are made
    uint32_t payloadKind = 0;
    std::vector<uint8_t> payload;                // after the kind word (a skipped word, then a vector payload)
    std::vector<std::vector<uint8_t>> maskBits;  // masks as stored: bit rows
};

// Positions of what a test may damage.
struct SpriteEntryAt {
    size_t entry = 0;       // the entry's first word (its name offset)
    size_t frameCount = 0;  // the frame-count word
    size_t maskCount = 0;   // the mask-count word (0 for a payload entry)
};

class CSpriteChunk {
public:
    CChunkBytes bytes;
    size_t countAt = 0;
    std::vector<SpriteEntryAt> at;

    // `entries` may hold nullptr for an empty index.
    explicit CSpriteChunk(const std::vector<const SpriteEntryDesc*>& entries)
    {
        // A page entry of 22 bytes (padded to 24) before the chunk, for frames to point at; not at
        // offset 0, which means "none".
        bytes.Word(0);
        pageEntry = bytes.Here();
        for (int i = 0; i < 6; ++i)
            bytes.Word(0x00010000u * (i + 1) + static_cast<uint32_t>(i));
        first = bytes.Here();
        at.resize(entries.size());
        countAt = bytes.Entries(entries, [&](size_t i, const SpriteEntryDesc& d) {
            at[i].entry = bytes.Word(0);  // name, set below
            for (int32_t v : {d.width, d.height, d.left, d.right, d.bottom, d.top})
                bytes.Word(static_cast<uint32_t>(v));
            for (uint32_t v : {d.transparent, d.smooth, d.preload})
                bytes.Word(v);
            bytes.Word(static_cast<uint32_t>(d.bboxMode));
            bytes.Word(d.precise);
            bytes.Word(static_cast<uint32_t>(d.xOrigin));
            bytes.Word(static_cast<uint32_t>(d.yOrigin));
            at[i].frameCount = bytes.Word(static_cast<uint32_t>(d.frameCount));
            if (d.frameCount < 0) {
                bytes.Word(0);
                bytes.Word(d.payloadKind);
                bytes.bytes.insert(bytes.bytes.end(), d.payload.begin(), d.payload.end());
            } else {
                for (int32_t f = 0; f < d.frameCount; ++f)
                    bytes.Word(static_cast<size_t>(f) < d.frameEntries.size() ? d.frameEntries[f]
                                                                              : static_cast<uint32_t>(pageEntry));
                at[i].maskCount = bytes.Word(static_cast<uint32_t>(d.maskBits.size()));
                for (const std::vector<uint8_t>& mask : d.maskBits)
                    bytes.bytes.insert(bytes.bytes.end(), mask.begin(), mask.end());
                while (bytes.bytes.size() % 4 != 0)
                    bytes.bytes.push_back(0);
            }
        });
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] != nullptr)
                bytes.Set(at[i].entry, bytes.Text(entries[i]->name.c_str()));
        }
        end = bytes.Here();
    }

    // Reads the chunk (names lie inside it) into the sprite table.
    bool Load()
    {
        CImageReader reader(bytes.bytes.data(), bytes.bytes.size());
        return Sprite_LoadChunk(reader, bytes.bytes.data() + first, end - first);
    }

    uint8_t* Address(size_t offset) { return bytes.bytes.data() + offset; }

    size_t pageEntry = 0;
    size_t first = 0;
    size_t end = 0;
};
