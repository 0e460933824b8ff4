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

// A text whose terminating zero lies in its first eight bytes: true, with the bytes before it in
// `*word` (lowest first, zeros above) and their count in `*length`. The eight bytes are read as one
// word only when they lie in one 4 KiB block, within a page whatever the page size, so the read
// cannot fault; the bytes past the zero may lie past the text's own block, which is why the read
// is not checked by the address sanitizer. They are never used.
[[gnu::no_sanitize_address]] bool ShortText(const char* text, uint64_t* word, size_t* length)
{
    constexpr uintptr_t kBlock = 4096;
    if ((reinterpret_cast<uintptr_t>(text) & (kBlock - 1)) > kBlock - sizeof(uint64_t))
        return false;
    uint64_t bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    // The high bit of each zero byte: a byte past the first zero may be marked too, never one
    // before it.
    const uint64_t zeros = (bytes - 0x0101010101010101u) & ~bytes & 0x8080808080808080u;
    if (zeros == 0)
        return false;
    const auto n = static_cast<size_t>(std::countr_zero(zeros) / 8);
    *word = n == 0 ? 0 : bytes & (~uint64_t{0} >> (64 - 8 * n));
    *length = n;
    return true;
}

// Folds in the last 1 to 7 bytes (or a whole word of 8), `bytes` holding them lowest first with
// zeros above: they are the last bytes of a block of eight whose leading bytes are zeros, whose
// lookups are zero, and the CRC's bytes past them are shifted out (and folded in by the shift
// right when they are fewer than the CRC's four).
[[gnu::always_inline]] inline uint32_t UpdateTail(uint64_t bytes, size_t n, uint32_t crc)
{
    const uint32_t rest = n < 4 ? crc >> (8 * n) : 0;
    return Fold((bytes ^ crc) << (8 * (kSlices - n))) ^ rest;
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
    return n == 0 ? crc : UpdateTail(Support_LoadShort(p, n), n, crc);
}

uint32_t CRC32_Text(const char* text, size_t* length)
{
    uint64_t word = 0;
    if (text != nullptr && ShortText(text, &word, length))
        return *length == 0 ? 0xFFFFFFFF : UpdateTail(word, *length, 0xFFFFFFFF);
    *length = text != nullptr ? std::strlen(text) : 0;
    return CRC32_UpdateBuffer(text, *length, 0xFFFFFFFF);
}

uint32_t CRC32_String(const char* text)
{
    size_t length;
    return CRC32_Text(text, &length);
}

uint32_t CRC32_Buffer(const void* bytes, size_t n)
{
    return CRC32_UpdateBuffer(bytes, n, 0xFFFFFFFF);
}
