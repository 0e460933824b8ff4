// The achievement cache file's records: kind and value as little-endian 32-bit words around the
// zero-terminated name.
#include "Function/Zuka_AchievementCache.h"

#include <cstring>

namespace {

void PutWord(std::vector<uint8_t>* out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(static_cast<uint8_t>(word >> shift));
}

// Reads a word at *offset when four bytes are left, advancing the offset.
bool TakeWord(const uint8_t* bytes, size_t size, size_t* offset, uint32_t* word)
{
    if (size - *offset < 4)
        return false;
    const uint8_t* at = bytes + *offset;
    *word = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
            static_cast<uint32_t>(at[3]) << 24;
    *offset += 4;
    return true;
}

// Reads a zero-terminated text at *offset when its terminator lies within the bytes left.
bool TakeText(const uint8_t* bytes, size_t size, size_t* offset, std::string* text)
{
    const auto* start = reinterpret_cast<const char*>(bytes + *offset);
    const void* end = std::memchr(start, 0, size - *offset);
    if (end == nullptr)
        return false;
    const size_t length = static_cast<size_t>(static_cast<const char*>(end) - start);
    text->assign(start, length);
    *offset += length + 1;
    return true;
}

}  // namespace

std::vector<uint8_t> ZukaCache_Encode(const std::list<AchievementRequest>& requests)
{
    std::vector<uint8_t> out;
    for (const AchievementRequest& request : requests) {
        PutWord(&out, static_cast<uint32_t>(request.kind));
        out.insert(out.end(), request.name.begin(), request.name.end());
        out.push_back(0);
        PutWord(&out, request.value);
    }
    return out;
}

std::vector<AchievementRequest> ZukaCache_Decode(const uint8_t* bytes, size_t size, size_t limit)
{
    std::vector<AchievementRequest> requests;
    size_t offset = 0;
    while (offset < size && requests.size() < limit) {
        AchievementRequest request;
        uint32_t kind = 0;
        if (!TakeWord(bytes, size, &offset, &kind) || !TakeText(bytes, size, &offset, &request.name) ||
            !TakeWord(bytes, size, &offset, &request.value))
            break;
        request.kind = static_cast<int32_t>(kind);
        requests.push_back(std::move(request));
    }
    return requests;
}
