// Builds small game data images for the code and script tests: strings as the data file stores
// them (u32 length, then the zero-terminated text), words, and lists of offsets patched later.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class CImageBuilder {
public:
    // Offset 0 means "none", so the image starts with a few unused bytes.
    CImageBuilder() : m_bytes(8, 0) {}

    uint32_t Here() const { return static_cast<uint32_t>(m_bytes.size()); }

    uint32_t AddU32(uint32_t value)
    {
        const uint32_t at = Here();
        m_bytes.resize(m_bytes.size() + 4);
        PutU32(at, value);
        return at;
    }
    uint32_t AddWords(const std::vector<uint32_t>& words)
    {
        const uint32_t at = Here();
        for (uint32_t w : words)
            AddU32(w);
        return at;
    }
    // The offset of the text (after its length word).
    uint32_t AddString(const std::string& text)
    {
        AddU32(static_cast<uint32_t>(text.size()));
        const uint32_t at = Here();
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        return at;
    }
    // u32 count, then count offsets (patched with SetListEntry); answers the payload's offset.
    uint32_t AddList(uint32_t count)
    {
        const uint32_t at = AddU32(count);
        for (uint32_t i = 0; i < count; ++i)
            AddU32(0);
        return at;
    }
    void SetListEntry(uint32_t list, uint32_t index, uint32_t value) { PutU32(list + 4 + index * 4, value); }
    void PutU32(uint32_t at, uint32_t value) { std::memcpy(&m_bytes[at], &value, 4); }

    uint8_t* Data() { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
