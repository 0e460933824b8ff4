// Builds an extension chunk inside a small data image: packages of files of functions, written
// as the data file lays them out (u32 words, offsets from the image's start, texts ending in 0).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The id and the kinds go into the image unchecked. An initialiser may stop after types, which
// leaves a real result and a fixed argument count.
struct ChunkFunction {
    std::string name;
    uint32_t id;
    std::vector<uint32_t> types;  // 1 string, 2 real
    uint32_t returnType = 2;
    bool anyCount = false;        // argument count -1, no types
};
struct ChunkFile {
    std::string name;
    uint32_t kind;
    std::string init;
    std::string final;
    std::vector<ChunkFunction> functions;
};
struct ChunkPackage {
    std::string folder;
    std::string name;
    std::vector<ChunkFile> files;
};

// Entries are only appended and never moved, so an offset once handed out stays right while the
// image grows. Pointers from Image() and Payload() are taken after construction, when the buffer
// no longer grows.
class CExtensionChunkImage {
public:
    // The image starts with 8 bytes of header, so that no entry lies at offset 0.
    explicit CExtensionChunkImage(const std::vector<ChunkPackage>& packages) : m_bytes(8, 0)
    {
        m_payload = Word(static_cast<uint32_t>(packages.size()));
        // The offset slots must lie in one run directly after the count, but each package appends
        // its own texts and entries. So all slots are written as 0 first and patched once the
        // offsets are known.
        std::vector<size_t> slots;
        for (size_t i = 0; i < packages.size(); ++i)
            slots.push_back(Word(0));
        for (size_t i = 0; i < packages.size(); ++i)
            Patch(slots[i], Package(packages[i]));
        // The payload runs from the count at byte 8 to the end of the image, since all entries and
        // texts follow the count.
        m_end = m_bytes.size();
    }

    uint8_t* Image() { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    uint8_t* Payload() { return m_bytes.data() + m_payload; }
    size_t PayloadSize() const { return m_end - m_payload; }
    // Overwrites the word at byte `offset` of the image.
    void Patch(size_t offset, uint32_t value) { std::memcpy(m_bytes.data() + offset, &value, 4); }
    uint32_t WordAt(size_t offset) const
    {
        uint32_t value;
        std::memcpy(&value, m_bytes.data() + offset, 4);
        return value;
    }

private:
    // Answers the offset of the appended word. Texts are not padded, so a word can lie at an odd
    // offset; memcpy in Patch and WordAt copes with that.
    size_t Word(uint32_t value)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 4);
        Patch(at, value);
        return at;
    }
    // An empty text adds no bytes and is written as offset 0, which the 8 header bytes keep free
    // of real texts.
    uint32_t Text(const std::string& text)
    {
        if (text.empty())
            return 0;
        const size_t at = m_bytes.size();
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return static_cast<uint32_t>(at);
    }
    // The name text goes in before the entry so that the entry's words stay in one run: name +0,
    // id +4, result kind +12, name again +16, argument count +20, argument kinds from +24.
    uint32_t Function(const ChunkFunction& f)
    {
        const uint32_t name = Text(f.name);
        const uint32_t at = static_cast<uint32_t>(Word(name));
        Word(f.id);
        Word(12);
        Word(f.returnType);
        Word(name);
        Word(f.anyCount ? 0xFFFFFFFFu : static_cast<uint32_t>(f.types.size()));
        if (!f.anyCount) {
            for (uint32_t type : f.types)
                Word(type);
        }
        return at;
    }
    // Words of the entry: name +0, final +4, init +8, kind +12, function count +16, function
    // offsets from +20. The final name comes before the init name, the reverse of their order in
    // ChunkFile.
    uint32_t File(const ChunkFile& f)
    {
        const uint32_t name = Text(f.name);
        const uint32_t final = Text(f.final);
        const uint32_t init = Text(f.init);
        const uint32_t at = static_cast<uint32_t>(Word(name));
        Word(final);
        Word(init);
        Word(f.kind);
        Word(static_cast<uint32_t>(f.functions.size()));
        std::vector<size_t> slots;
        for (size_t i = 0; i < f.functions.size(); ++i)
            slots.push_back(Word(0));
        for (size_t i = 0; i < f.functions.size(); ++i)
            Patch(slots[i], Function(f.functions[i]));
        return at;
    }
    // Words of the entry: folder +0, name +4, a zero +8, file count +12, file offsets from +16.
    // The tests that patch single words rely on these positions.
    uint32_t Package(const ChunkPackage& p)
    {
        const uint32_t folder = Text(p.folder);
        const uint32_t name = Text(p.name);
        const uint32_t at = static_cast<uint32_t>(Word(folder));
        Word(name);
        Word(0);
        Word(static_cast<uint32_t>(p.files.size()));
        std::vector<size_t> slots;
        for (size_t i = 0; i < p.files.size(); ++i)
            slots.push_back(Word(0));
        for (size_t i = 0; i < p.files.size(); ++i)
            Patch(slots[i], File(p.files[i]));
        return at;
    }

    std::vector<uint8_t> m_bytes;
    size_t m_payload = 0;
    size_t m_end = 0;
};
