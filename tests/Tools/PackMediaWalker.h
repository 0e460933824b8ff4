// Test-side reader of a packed data file: finds chunks and reads resource lists, page entries and
// texture pages back, failing the running test on any read outside the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "packgame/Pack_Image.h"
#include "packgame/Pack_Png.h"

// The whole file's bytes (none when it cannot be read).
inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct SWalkChunk {
    uint32_t payload = 0;  // absolute offset of the payload, 0 when the chunk is absent
    uint32_t size = 0;
};

// The eleven fields of a page entry, in file order.
struct SWalkEntry {
    int16_t x, y, w, h, xoffset, yoffset, targetW, targetH, frameW, frameH, texture;
};

class CPackWalker {
public:
    explicit CPackWalker(const std::vector<uint8_t>& image) : m_image(image)
    {
        EXPECT_GE(image.size(), 8u);
        EXPECT_EQ(0, memcmp(image.data(), "FORM", 4));
        EXPECT_EQ(image.size() - 8, U32(4));
    }

    SWalkChunk Chunk(const char* id) const
    {
        for (uint64_t pos = 8; pos + 8 <= m_image.size();) {
            const uint32_t size = U32(static_cast<uint32_t>(pos + 4));
            if (memcmp(m_image.data() + pos, id, 4) == 0)
                return SWalkChunk{static_cast<uint32_t>(pos + 8), size};
            pos += 8 + static_cast<uint64_t>(size);
        }
        return SWalkChunk{};
    }

    bool Inside(uint64_t at, uint64_t count) const { return at + count <= m_image.size(); }
    const uint8_t* Bytes(uint32_t at, uint32_t count) const
    {
        if (!Inside(at, count)) {
            ADD_FAILURE() << "read of " << count << " bytes at " << at << " outside the file";
            return nullptr;
        }
        return m_image.data() + at;
    }
    uint32_t U32(uint32_t at) const
    {
        const uint8_t* p = Bytes(at, 4);
        return p ? p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24 : 0;
    }
    uint16_t U16(uint32_t at) const
    {
        const uint8_t* p = Bytes(at, 2);
        return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
    }
    int16_t I16(uint32_t at) const { return static_cast<int16_t>(U16(at)); }
    int32_t I32(uint32_t at) const { return static_cast<int32_t>(U32(at)); }
    float F32(uint32_t at) const
    {
        const uint32_t bits = U32(at);
        float value;
        memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // A string reference: the text at `at`, whose length the word before it holds.
    std::string String(uint32_t at) const
    {
        if (at < 4)
            return "<bad string offset>";
        const uint32_t length = U32(at - 4);
        const uint8_t* text = Bytes(at, length + 1);
        if (text == nullptr || text[length] != 0)
            return "<bad string>";
        return std::string(reinterpret_cast<const char*>(text), length);
    }
    // The offsets of a resource list at the start of a chunk's payload.
    std::vector<uint32_t> List(const SWalkChunk& chunk) const
    {
        std::vector<uint32_t> offsets;
        const uint32_t count = U32(chunk.payload);
        if (!Inside(chunk.payload + 4ull, 4ull * count))
            return offsets;
        for (uint32_t i = 0; i < count; ++i)
            offsets.push_back(U32(chunk.payload + 4 + 4 * i));
        return offsets;
    }
    SWalkEntry Entry(uint32_t at) const
    {
        const SWalkChunk tpag = Chunk("TPAG");
        EXPECT_TRUE(at >= tpag.payload && at + 22 <= tpag.payload + tpag.size) << "entry " << at << " not in TPAG";
        EXPECT_EQ(0u, at % 4) << "entries are read in place as 16-bit fields";
        int16_t fields[11];
        for (int i = 0; i < 11; ++i)
            fields[i] = I16(at + 2 * i);
        SWalkEntry entry;
        memcpy(&entry, fields, sizeof(entry));
        return entry;
    }
    // Every texture page decoded.
    std::vector<packgame::SPackImage> Pages() const
    {
        std::vector<packgame::SPackImage> pages;
        const SWalkChunk txtr = Chunk("TXTR");
        for (uint32_t record : List(txtr)) {
            const uint32_t data = U32(record + 4);
            packgame::SPackImage page;
            std::string error;
            const uint32_t end = txtr.payload + txtr.size;
            EXPECT_TRUE(data >= txtr.payload && data < end);
            EXPECT_TRUE(packgame::Pack_DecodePng(Bytes(data, end - data), end - data, page, error)) << error;
            pages.push_back(std::move(page));
        }
        return pages;
    }

private:
    const std::vector<uint8_t>& m_image;
};

// The part of a page an entry covers.
inline packgame::SPackImage Walk_PageRect(const packgame::SPackImage& page, const SWalkEntry& entry)
{
    packgame::SPackImage part(entry.w, entry.h);
    for (int y = 0; y < entry.h; ++y) {
        for (int x = 0; x < entry.w; ++x)
            memcpy(part.Pixel(x, y), page.Pixel(entry.x + x, entry.y + y), 4);
    }
    return part;
}
