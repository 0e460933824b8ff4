// Map keys that all share one CRC-32 (the ds_map key hash), or its low bits, made as a hostile
// file or peer could make them: the CRC is affine in the bits of a message of fixed length, so
// once some bits of each key are fixed (a counter, making the keys distinct), the others are
// solved for to land on a target. For the tests and benchmarks of lookups among keys of one hash,
// or of hashes that share a bucket and the low bits a table of slots might place them by.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Support/Support_CRC32.h"

// Solves for the free bits of a message, given the CRC change each free bit makes on its own.
class CSameCrcSolver {
public:
    // `effects[b]`: the CRC change of flipping free bit b (at most 64 of them).
    explicit CSameCrcSolver(const std::vector<uint32_t>& effects)
    {
        for (size_t b = 0; b < effects.size(); ++b) {
            uint32_t value = effects[b];
            uint64_t combo = uint64_t{1} << b;
            for (int bit = 31; bit >= 0 && value != 0; --bit) {
                if ((value >> bit & 1) == 0)
                    continue;
                if (m_rows[bit].value == 0) {
                    m_rows[bit] = Row{value, combo};
                    break;
                }
                value ^= m_rows[bit].value;
                combo ^= m_rows[bit].combo;
            }
        }
        for (const Row& row : m_rows) {
            if (row.value == 0)
                throw std::logic_error("the free bits do not reach every CRC");
        }
    }

    // The free bits whose effects together make the change `change`.
    uint64_t Solve(uint32_t change) const
    {
        uint64_t combo = 0;
        for (int bit = 31; bit >= 0; --bit) {
            if ((change >> bit & 1) != 0) {
                change ^= m_rows[bit].value;
                combo ^= m_rows[bit].combo;
            }
        }
        return combo;
    }

private:
    struct Row {
        uint32_t value = 0;  // a CRC change whose highest set bit is the row's
        uint64_t combo = 0;  // the free bits that make it
    };
    Row m_rows[32];
};

// `count` distinct printable texts of 17 bytes: "k", six digits of a counter, then ten letters
// from '@' to 'O' solved for (four free bits each), as "k000000EOAAK@GB@@". Text i's CRC32_String
// is that of "k000000@@@@@@@@@@" with `changeOf(i)` added (xor).
template <typename ChangeOf> std::vector<std::string> SameCrc_TextsOfChanges(size_t count, const ChangeOf& changeOf)
{
    constexpr size_t kSuffix = 10;
    auto textOf = [](size_t number, uint64_t free) {
        char head[16];
        std::snprintf(head, sizeof head, "k%06zu", number % 1000000);
        std::string text = head;
        for (size_t i = 0; i < kSuffix; ++i)
            text += static_cast<char>('@' | ((free >> (4 * i)) & 0xF));
        return text;
    };
    const uint32_t plain = CRC32_String(textOf(0, 0).c_str());
    std::vector<uint32_t> effects;
    for (size_t b = 0; b < 4 * kSuffix; ++b)
        effects.push_back(CRC32_String(textOf(0, uint64_t{1} << b).c_str()) ^ plain);
    const CSameCrcSolver solver(effects);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Folding the free bits in adds to the CRC of the text whose free bits are zero.
        const uint32_t base = CRC32_String(textOf(i, 0).c_str());
        texts.push_back(textOf(i, solver.Solve(base ^ plain ^ static_cast<uint32_t>(changeOf(i)))));
    }
    return texts;
}

// `count` distinct texts as SameCrc_TextsOfChanges makes them, text i's CRC32_String being
// `crcOf(i)`.
template <typename CrcOf> std::vector<std::string> SameCrc_TextsOfCrcs(size_t count, const CrcOf& crcOf)
{
    const uint32_t plain = CRC32_String("k000000@@@@@@@@@@");
    return SameCrc_TextsOfChanges(count, [&](size_t i) { return static_cast<uint32_t>(crcOf(i)) ^ plain; });
}

// `count` distinct printable texts of 17 bytes with one CRC32_String (SameCrc_TextsOfChanges).
inline std::vector<std::string> SameCrc_Texts(size_t count)
{
    return SameCrc_TextsOfChanges(count, [](size_t) { return 0u; });
}

// `count` distinct texts as SameCrc_Texts makes them whose CRC32_Strings share their low `lowBits`
// bits (so they share a ds_map bucket too, from 12 bits up), `perCrc` texts in a row having one
// CRC, and any two runs of them different ones: at most 2^(32 - lowBits) runs.
inline std::vector<std::string> SameCrc_TextsSharingLowBits(size_t count, int lowBits, size_t perCrc = 1)
{
    if (perCrc == 0 || count > (size_t{1} << (32 - lowBits)) * perCrc)
        throw std::logic_error("more runs than CRCs that share the low bits");
    return SameCrc_TextsOfChanges(count, [=](size_t i) { return static_cast<uint32_t>((i / perCrc) << lowBits); });
}

// `count` (at most 65536) distinct reals whose 8 bytes have one CRC32_Buffer: a sign and fifteen
// counter bits above the low 36 bits of the mantissa, which are solved for, with 2^exponent as
// exponent, so that any two of one sign lie between 2^(exponent - 16) and 2^exponent apart: with
// the exponent 20, at least 16, different keys by any comparison epsilon.
inline std::vector<double> SameCrc_Reals(size_t count, int exponent = 20)
{
    constexpr int kFree = 36;
    const auto biased = static_cast<uint64_t>(1023 + exponent) & 0x7FF;
    auto bitsOf = [biased](size_t number, uint64_t free) {
        const uint64_t sign = uint64_t{number >> 15 & 1} << 63;
        return sign | biased << 52 | uint64_t{number & 0x7FFF} << 37 | free;
    };
    auto crcOf = [](uint64_t bits) { return CRC32_Buffer(&bits, sizeof bits); };
    const uint32_t plain = crcOf(bitsOf(0, 0));
    std::vector<uint32_t> effects;
    for (int b = 0; b < kFree; ++b)
        effects.push_back(crcOf(bitsOf(0, uint64_t{1} << b)) ^ plain);
    const CSameCrcSolver solver(effects);
    std::vector<double> reals;
    reals.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint64_t bits = bitsOf(i, solver.Solve(crcOf(bitsOf(i, 0)) ^ plain));
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        reals.push_back(real);
    }
    return reals;
}
