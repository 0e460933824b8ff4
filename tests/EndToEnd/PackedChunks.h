// Words of a packed data file, read and damaged in place: the payload of a chunk by its id, and the
// little-endian word at an offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline uint32_t PackedWord(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline void SetPackedWord(std::string& bytes, size_t at, uint32_t value)
{
    if (at + 4 <= bytes.size())
        std::memcpy(bytes.data() + at, &value, 4);
}

// The offset of the payload of the first chunk `id` ("EXTN"), its size in *size; 0 when the file
// has none.
inline size_t PackedChunk(const std::string& bytes, const char* id, uint32_t* size)
{
    for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + PackedWord(bytes, at + 4)) {
        if (bytes.compare(at, 4, id) == 0) {
            *size = PackedWord(bytes, at + 4);
            return at + 8;
        }
    }
    *size = 0;
    return 0;
}
