// Keys aimed at chosen home slots of a key index whose homes are the low bits of a key's product
// with a fixed odd number, which anyone can read from the code. An odd number has an inverse
// modulo 2^32, so the key of any product is one multiplication away, and SameCrc_TextsOfCrcs
// makes it the CRC of a printable text. Homes in a row, several keys a home, added highest home
// first, is the order in which every add lands near its own home while the entries it pushes
// along drift ever further from theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Support/SameCrcKeys.h"

// The fixed odd number: the 32-bit golden ratio, the usual choice of multiply-shift hashing.
constexpr uint32_t kAimedHomeMultiplier = 2654435761u;

// The inverse of an odd number modulo 2^32 (Newton's iteration doubles the bits right each step).
constexpr uint32_t AimedHome_Inverse(uint32_t odd)
{
    uint32_t inverse = odd;
    for (int step = 0; step < 5; ++step)
        inverse *= 2 - odd * inverse;
    return inverse;
}

// The key whose product with the fixed multiplier is `product`.
inline uint32_t AimedHome_KeyOf(uint32_t product)
{
    return product * AimedHome_Inverse(kAimedHomeMultiplier);
}

// `homes * perHome` distinct keys: homes homes - 1 down to 0, `perHome` keys each in a row. The
// keys of a home share their product's low 20 bits, so they share a home in every index of up to
// 2^20 slots, and the homes lie in a row in each.
inline std::vector<uint32_t> AimedHome_Keys(size_t homes, size_t perHome)
{
    std::vector<uint32_t> keys;
    keys.reserve(homes * perHome);
    for (size_t h = homes; h-- > 0;) {
        for (size_t j = 0; j < perHome; ++j)
            keys.push_back(AimedHome_KeyOf(static_cast<uint32_t>(h | j << 20)));
    }
    return keys;
}

// A key aimed at home 0 that AimedHome_Keys of up to 63 keys a home never gives.
inline uint32_t AimedHome_OtherKeyAtZero()
{
    return AimedHome_KeyOf(63u << 20);
}

// The texts of AimedHome_Keys: text i's CRC32_String is key i.
inline std::vector<std::string> AimedHome_Texts(size_t homes, size_t perHome)
{
    const std::vector<uint32_t> keys = AimedHome_Keys(homes, perHome);
    return SameCrc_TextsOfCrcs(keys.size(), [&keys](size_t i) { return keys[i]; });
}
