#include "Support/Support_CRC32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

constexpr uint32_t TableEntry(uint32_t index)
{
    uint32_t crc = index;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
    return crc;
}

constexpr std::array<uint32_t, 256> BuildTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
        table[i] = TableEntry(i);
    return table;
}

// Constant-initialised, so the table is right even before CRC32_InitTable runs.
std::array<uint32_t, 256> s_table = BuildTable();

}  // namespace

void CRC32_InitTable()
{
    s_table = BuildTable();
}

bool CRC32_CheckTable()
{
    for (uint32_t i = 0; i < 256; ++i) {
        if (s_table[i] != TableEntry(i))
            return false;
    }
    return true;
}

uint32_t CRC32_UpdateString(const char* text, uint32_t crc)
{
    if (text == nullptr)
        return crc;
    for (const char* p = text; *p != '\0'; ++p)
        crc = (crc >> 8) ^ s_table[(crc ^ static_cast<uint8_t>(*p)) & 0xFF];
    return crc;
}

uint32_t CRC32_UpdateBuffer(const void* bytes, size_t n, uint32_t crc)
{
    if (bytes == nullptr)
        return crc;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i)
        crc = (crc >> 8) ^ s_table[(crc ^ p[i]) & 0xFF];
    return crc;
}

uint32_t CRC32_String(const char* text)
{
    return CRC32_UpdateString(text, 0xFFFFFFFF);
}

uint32_t CRC32_Buffer(const void* bytes, size_t n)
{
    return CRC32_UpdateBuffer(bytes, n, 0xFFFFFFFF);
}
