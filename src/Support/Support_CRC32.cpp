#include "Support/Support_CRC32.h"

#include "Support/Support_ShortBytes.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

constexpr uint32_t TableEntry(uint32_t index)
{
    uint32_t crc = index;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
    return crc;
}

// Table k holds the CRC of a byte followed by k zero bytes, so eight bytes are folded in with eight
// independent lookups rather than a chain of eight (slicing by eight).
constexpr int kSlices = 8;
static_assert(std::endian::native == std::endian::little, "words are read lowest byte first");
using Tables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr Tables BuildTables()
{
    Tables tables{};
    for (uint32_t i = 0; i < 256; ++i)
        tables[0][i] = TableEntry(i);
    for (int k = 1; k < kSlices; ++k) {
        for (uint32_t i = 0; i < 256; ++i)
            tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    }
    return tables;
}

// Constant-initialised, so the tables are right even before CRC32_InitTable runs.
Tables s_tables = BuildTables();

// Folds in eight bytes whose first four have the CRC's low bytes folded in already (lowest byte
// first): each byte's lookup is that of its distance from the end, all eight independent.
[[gnu::always_inline]] inline uint32_t Fold(uint64_t v)
{
    return s_tables[7][v & 0xFF] ^ s_tables[6][(v >> 8) & 0xFF] ^ s_tables[5][(v >> 16) & 0xFF] ^
           s_tables[4][(v >> 24) & 0xFF] ^ s_tables[3][(v >> 32) & 0xFF] ^ s_tables[2][(v >> 40) & 0xFF] ^
           s_tables[1][(v >> 48) & 0xFF] ^ s_tables[0][v >> 56];
}

}  // namespace

void CRC32_InitTable()
{
    s_tables = BuildTables();
}

bool CRC32_CheckTable()
{
    const Tables expected = BuildTables();
    return s_tables == expected;
}

uint32_t CRC32_UpdateString(const char* text, uint32_t crc)
{
    return text != nullptr ? CRC32_UpdateBuffer(text, std::strlen(text), crc) : crc;
}

uint32_t CRC32_UpdateBuffer(const void* bytes, size_t n, uint32_t crc)
{
    if (bytes == nullptr)
        return crc;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (; n >= kSlices; n -= kSlices, p += kSlices) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        crc = Fold(word ^ crc);
    }
    if (n == 0)
        return crc;
    // The tail as the last bytes of a block of eight: the leading bytes are zeros, whose lookups
    // are zero, and the CRC's bytes past the tail are shifted out (and folded in by the shift
    // right when the tail is shorter than the CRC).
    const uint32_t rest = n < 4 ? crc >> (8 * n) : 0;
    return Fold((Support_LoadShort(p, n) ^ crc) << (8 * (kSlices - n))) ^ rest;
}

uint32_t CRC32_String(const char* text)
{
    return CRC32_UpdateString(text, 0xFFFFFFFF);
}

uint32_t CRC32_Buffer(const void* bytes, size_t n)
{
    return CRC32_UpdateBuffer(bytes, n, 0xFFFFFFFF);
}
