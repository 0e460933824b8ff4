// Bytes of a hand-made chunk, written word by word, with texts padded to whole words. Tests that
// damage a chunk keep the positions that Word returns and overwrite them with Set.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct CChunkBytes {
    std::vector<uint8_t> bytes;

    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }
    size_t Word(uint32_t value)
    {
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(&bytes[at], &value, 4);
        return at;
    }
    void Set(size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
    // The bytes of a plain record (a float, a glyph, a page entry), padded with zeros to whole
    // words; answers its position.
    template <class T> size_t Raw(const T& value)
    {
        const size_t at = bytes.size();
        bytes.resize(at + (sizeof(T) + 3) / 4 * 4, 0);
        std::memcpy(&bytes[at], &value, sizeof(T));
        return at;
    }
    uint32_t Text(const char* text)
    {
        const uint32_t at = Here();
        bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return at;
    }
    // A chunk's list of entries: the count word and an offset word per entry, then each entry
    // written by write(i, entry) where its offset points; nullptr entries keep offset 0. Answers
    // the count word's position.
    template <class Desc, class Write> size_t Entries(const std::vector<const Desc*>& entries, Write&& write)
    {
        const size_t countAt = Word(static_cast<uint32_t>(entries.size()));
        std::vector<size_t> slots;
        for (size_t i = 0; i < entries.size(); ++i)
            slots.push_back(Word(0));
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == nullptr)
                continue;
            Set(slots[i], Here());
            write(i, *entries[i]);
        }
        return countAt;
    }
};
