// Hand-made "FONT" chunks: entries, page entries, glyph records and names written word by word
// into one byte buffer that stands for the whole data image (offsets count from its first byte),
// the 512-byte character map at the end, and a reader over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Font/Font_Glyph.h"
#include "Font/Font_Table.h"
#include "Runner/ChunkBytes.h"
#include "Runner/Runner_ImageReader.h"
#include "Graphics/Graphics_Interface.h"

struct FontEntryDesc {
    std::string name = "fnt";
    std::string face = "Face";  // empty: no face name
    int32_t size = 12;
    uint32_t bold = 0, italic = 0;
    uint32_t firstWord = 32;
    int32_t last = 127;
    bool hasPage = true;
    TexturePageEntry page{{0, 0, 64, 32, 0, 0, 64, 32, 64, 32}, -1};
    float xscale = 1.0f, yscale = 1.0f;
    std::vector<FontGlyph> glyphs;
};

// Positions of what a test may damage.
struct FontEntryAt {
    size_t entry = 0;       // the entry's first word (its name offset)
    size_t glyphCount = 0;  // the glyph-count word
    size_t firstGlyph = 0;  // the first glyph offset word
};

class CFontChunk {
public:
    CChunkBytes bytes;
    size_t countAt = 0;
    size_t first = 0;
    size_t end = 0;
    std::vector<FontEntryAt> at;

    // `entries` may hold nullptr for an empty index.
    explicit CFontChunk(const std::vector<const FontEntryDesc*>& entries)
    {
        bytes.Word(0);  // offset 0 means "none"
        std::vector<size_t> pages(entries.size(), 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == nullptr || !entries[i]->hasPage)
                continue;
            pages[i] = bytes.Raw(entries[i]->page);
        }
        first = bytes.Here();
        at.resize(entries.size());
        countAt = bytes.Entries(entries, [&](size_t i, const FontEntryDesc& d) {
            at[i].entry = bytes.Word(0);  // name, set below
            const size_t faceAt = bytes.Word(0);
            bytes.Word(static_cast<uint32_t>(d.size));
            bytes.Word(d.bold);
            bytes.Word(d.italic);
            bytes.Word(d.firstWord);
            bytes.Word(static_cast<uint32_t>(d.last));
            bytes.Word(static_cast<uint32_t>(pages[i]));
            bytes.Raw(d.xscale);
            bytes.Raw(d.yscale);
            at[i].glyphCount = bytes.Word(static_cast<uint32_t>(d.glyphs.size()));
            std::vector<size_t> glyphSlots;
            for (size_t g = 0; g < d.glyphs.size(); ++g)
                glyphSlots.push_back(bytes.Word(0));
            at[i].firstGlyph = d.glyphs.empty() ? 0 : glyphSlots[0];
            for (size_t g = 0; g < d.glyphs.size(); ++g)
                bytes.Set(glyphSlots[g], static_cast<uint32_t>(bytes.Raw(d.glyphs[g])));
            bytes.Set(at[i].entry, bytes.Text(d.name.c_str()));
            if (!d.face.empty())
                bytes.Set(faceAt, bytes.Text(d.face.c_str()));
        });
        mapAt = bytes.Here();
        for (uint32_t i = 0; i < 128; ++i)
            bytes.Word((2 * i + 1000) | (2 * i + 1001) << 16);  // entry i is 1000 + i
        end = bytes.Here();
    }

    bool Load()
    {
        CImageReader reader(bytes.bytes.data(), bytes.bytes.size());
        return Font_LoadChunk(reader, bytes.bytes.data() + first, end - first);
    }

    size_t mapAt = 0;
};

// A glyph record.
inline FontGlyph Glyph(uint16_t character, int16_t x, int16_t y, int16_t w, int16_t h, int16_t shift,
                       int16_t offset = 0)
{
    return FontGlyph{character, x, y, w, h, shift, offset};
}
