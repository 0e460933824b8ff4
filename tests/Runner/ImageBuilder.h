// Builds data images in memory for the loader tests: a "FORM" container of chunks written in
// order, little-endian words, absolute offsets and strings that land in a "STRG" chunk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class ImageBuilder {
public:
    ImageBuilder()
    {
        Bytes("FORM", 4);
        U32(0);  // patched by Finish
    }

    // Opens a chunk; the payload is what is written until End.
    void Begin(const char* id)
    {
        Bytes(id, 4);
        m_chunkSize = Reserve32();
    }
    void End() { Patch32(m_chunkSize, Here() - m_chunkSize - 4); }
    // A whole chunk from raw payload bytes.
    void Chunk(const char* id, const std::vector<uint8_t>& payload = {})
    {
        Begin(id);
        Bytes(payload.data(), payload.size());
        End();
    }

    uint32_t Here() const { return static_cast<uint32_t>(m_data.size()); }
    void U8(uint8_t v) { m_data.push_back(v); }
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void U64(uint64_t v) { Bytes(&v, 8); }
    void Zeros(size_t n) { m_data.insert(m_data.end(), n, 0); }
    void Bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        m_data.insert(m_data.end(), b, b + n);
    }
    // Zero bytes up to a multiple of `alignment` of the file offset.
    void Align(uint32_t alignment)
    {
        while (Here() % alignment != 0)
            U8(0);
    }
    uint32_t Reserve32()
    {
        const uint32_t at = Here();
        U32(0);
        return at;
    }
    void Patch32(uint32_t at, uint32_t v) { std::memcpy(&m_data[at], &v, 4); }
    void Patch64(uint32_t at, uint64_t v) { std::memcpy(&m_data[at], &v, 8); }
    uint32_t Read32(uint32_t at) const
    {
        uint32_t v;
        std::memcpy(&v, &m_data[at], 4);
        return v;
    }

    // A u32 reference to `text` in the string chunk written by Strings().
    void Str(const std::string& text) { StrAt(Reserve32(), text); }
    // The same for a word already reserved at `at`.
    void StrAt(uint32_t at, const std::string& text) { m_refs.push_back({at, text}); }
    // Opens "CODE" with a list of one entry named `name` whose bytecode takes `bytes`; the caller
    // writes those bytes from the returned offset, then End()s the chunk.
    uint32_t BeginOneCodeEntry(const std::string& name, uint32_t bytes)
    {
        Begin("CODE");
        U32(1);
        const uint32_t slot = Reserve32();
        Align(4);
        Patch32(slot, Here());
        Str(name);
        U32(bytes);
        return Here();
    }
    // "STRG": one entry per referenced text ({u32 length, text, 0}); every reference is patched to
    // the first character of its text.
    void Strings()
    {
        Begin("STRG");
        U32(static_cast<uint32_t>(m_refs.size()));
        const uint32_t list = Here();
        Zeros(4 * m_refs.size());
        for (size_t i = 0; i < m_refs.size(); ++i) {
            Align(4);
            Patch32(static_cast<uint32_t>(list + 4 * i), Here());
            U32(static_cast<uint32_t>(m_refs[i].text.size()));
            Patch32(m_refs[i].at, Here());
            Bytes(m_refs[i].text.c_str(), m_refs[i].text.size() + 1);
        }
        End();
        m_refs.clear();
    }

    std::vector<uint8_t> Finish()
    {
        Patch32(4, Here() - 8);
        return m_data;
    }

private:
    struct Ref {
        uint32_t at;
        std::string text;
    };
    std::vector<uint8_t> m_data;
    std::vector<Ref> m_refs;
    uint32_t m_chunkSize = 0;
};

// A heap copy of exactly the image's bytes (so reading past the end is caught by the address
// sanitizer), 16-byte aligned like every block of the allocator.
class HeapImage {
public:
    explicit HeapImage(const std::vector<uint8_t>& bytes, size_t size = SIZE_MAX)
        : m_size(size < bytes.size() ? size : bytes.size()), m_data(new uint8_t[m_size > 0 ? m_size : 1])
    {
        if (m_size > 0)
            std::memcpy(m_data.get(), bytes.data(), m_size);
    }
    uint8_t* Data() const { return m_data.get(); }
    size_t Size() const { return m_size; }

private:
    size_t m_size;
    std::unique_ptr<uint8_t[]> m_data;
};

// The general-information chunk as tests describe it.
struct GeneralDesc {
    uint8_t version = 13;
    uint8_t debugger = 0;
    std::string displayName = "Shown Name";
    std::string configName = "Default";
    std::string name = "TestGame";
    uint32_t nextInstanceId = 100500;
    uint32_t nextTileId = 10000123;
    uint32_t gameId = 4242;
    int32_t width = 1024;
    int32_t height = 768;
    uint32_t flags = 0x42;
    uint64_t value64 = 0x1122334455667788ull;
    uint64_t optionBits = 0x5;
    // 0: a game that loads and starts in process must not start Steam.
    uint32_t steamAppId = 0;
    std::vector<int32_t> rooms = {2, 0, 1};
};

// Where the room order's count lies for a layout version (versions above 13 as 13).
inline uint32_t GeneralRoomOrderOffset(uint8_t version)
{
    switch (version > 13 ? 13 : version) {
    case 10:
        return 104;
    case 11:
        return 112;
    case 12:
        return 120;
    case 13:
        return 124;
    default:
        return version < 8 ? 36 : 100;
    }
}

// Writes the chunk with every field of the table at its offset; strings go to Strings().
inline void WriteGeneral(ImageBuilder& b, const GeneralDesc& g, const char* id = "GEN8")
{
    b.Begin(id);
    const uint32_t p = b.Here();
    const uint32_t rooms = GeneralRoomOrderOffset(g.version);
    const uint32_t size = std::max<uint32_t>(124, rooms + 4 + 4 * static_cast<uint32_t>(g.rooms.size()));
    b.Zeros(size);
    b.Patch32(p, static_cast<uint32_t>(g.debugger) | static_cast<uint32_t>(g.version) << 8);
    b.StrAt(p + 4, g.displayName);
    b.StrAt(p + 8, g.configName);
    b.Patch32(p + 12, g.nextInstanceId);
    b.Patch32(p + 16, g.nextTileId);
    b.Patch32(p + 20, g.gameId);
    for (uint32_t i = 0; i < 4; ++i)
        b.Patch32(p + 24 + 4 * i, 0xA0 + i);
    b.StrAt(p + 40, g.name);
    b.Patch32(p + 60, static_cast<uint32_t>(g.width));
    b.Patch32(p + 64, static_cast<uint32_t>(g.height));
    b.Patch32(p + 68, g.flags);
    b.Patch64(p + 104, g.value64);
    b.Patch64(p + 112, g.optionBits);
    b.Patch32(p + 120, g.steamAppId);
    b.Patch32(p + rooms, static_cast<uint32_t>(g.rooms.size()));
    for (size_t i = 0; i < g.rooms.size(); ++i)
        b.Patch32(p + rooms + 4 + 4 * static_cast<uint32_t>(i), static_cast<uint32_t>(g.rooms[i]));
    b.End();
}
