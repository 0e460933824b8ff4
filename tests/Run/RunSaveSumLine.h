// The line of a saved game's checksum file for a saved game's bytes, worked out with zlib as the
// file's format says: the size in decimal, a space, the CRC-32 in eight lower-case hex digits.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>

inline std::string RunSaveSumLine(const std::string& bytes)
{
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    char line[32];
    std::snprintf(line, sizeof line, "%zu %08lx\n", bytes.size(), crc);
    return line;
}
