// Runs of a few bytes (1 to 16) read, compared and copied as two overlapping words of the widest
// size that fits, rather than by a library call or a loop over the bytes. No access leaves the n
// bytes, so the bytes past them need not exist.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "words are read lowest byte first");

namespace ShortBytes {

// The first and the last word of n bytes (at least sizeof(Word)); they overlap when n is less
// than twice the word.
template <typename Word> struct Ends {
    Word first;
    Word last;

    static Ends Load(const void* bytes, size_t n)
    {
        Ends ends;
        std::memcpy(&ends.first, bytes, sizeof(Word));
        std::memcpy(&ends.last, static_cast<const unsigned char*>(bytes) + n - sizeof(Word), sizeof(Word));
        return ends;
    }
    void Store(void* bytes, size_t n) const
    {
        std::memcpy(bytes, &first, sizeof(Word));
        std::memcpy(static_cast<unsigned char*>(bytes) + n - sizeof(Word), &last, sizeof(Word));
    }
    bool operator==(const Ends& other) const { return ((first ^ other.first) | (last ^ other.last)) == 0; }
    // The n bytes (at most two words' worth that fit in 64 bits), lowest address lowest.
    uint64_t Joined(size_t n) const { return first | static_cast<uint64_t>(last) << (8 * (n - sizeof(Word))); }
};

}  // namespace ShortBytes

// The n bytes (1 to 8) as an integer, the first byte lowest.
inline uint64_t Support_LoadShort(const void* bytes, size_t n)
{
    using namespace ShortBytes;
    if (n >= 4)
        return Ends<uint32_t>::Load(bytes, n).Joined(n);
    if (n >= 2)
        return Ends<uint16_t>::Load(bytes, n).Joined(n);
    return *static_cast<const unsigned char*>(bytes);
}

// Whether the n bytes (1 to 16) at a and at b are the same.
inline bool Support_SameShort(const void* a, const void* b, size_t n)
{
    using namespace ShortBytes;
    if (n >= 8)
        return Ends<uint64_t>::Load(a, n) == Ends<uint64_t>::Load(b, n);
    return Support_LoadShort(a, n) == Support_LoadShort(b, n);
}

// Copies n bytes (1 to 16) between blocks that do not overlap.
inline void Support_CopyShort(void* to, const void* from, size_t n)
{
    using namespace ShortBytes;
    if (n >= 8)
        Ends<uint64_t>::Load(from, n).Store(to, n);
    else if (n >= 4)
        Ends<uint32_t>::Load(from, n).Store(to, n);
    else if (n >= 2)
        Ends<uint16_t>::Load(from, n).Store(to, n);
    else
        *static_cast<unsigned char*>(to) = *static_cast<const unsigned char*>(from);
}
