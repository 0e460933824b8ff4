// Table-driven CRC-32 over the reflected polynomial 0xEDB88320 (the table of zlib and PNG). The
// engine uses it without the final inversion: CRC32_String and CRC32_Buffer start from 0xFFFFFFFF
// and answer the bitwise complement of the standard CRC-32. It is the hash of ds_map keys.
#pragma once

#include <cstddef>
#include <cstdint>

// Builds the table (start-up). The table is also valid before, so early callers are safe.
void CRC32_InitTable();
// Recomputes every entry and compares it with the table.
bool CRC32_CheckTable();

// Continue a CRC from `crc` over the bytes of a zero-terminated text or a block, without
// inversion. A null text or block leaves the CRC.
uint32_t CRC32_UpdateString(const char* text, uint32_t crc);
uint32_t CRC32_UpdateBuffer(const void* bytes, size_t n, uint32_t crc);

// The same from 0xFFFFFFFF.
uint32_t CRC32_String(const char* text);
uint32_t CRC32_Buffer(const void* bytes, size_t n);
// The CRC of a text from 0xFFFFFFFF, with its length into `*length` (0 for a null text): one pass over a
// short text rather than one to measure it and one to fold it in.
uint32_t CRC32_Text(const char* text, size_t* length);
