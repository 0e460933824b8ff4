// Reading a BMP file into an image block (see Base_BitmapBlock.h). Everything the file states is
// checked against the bytes given, so a damaged or hostile file is refused, never over-read.
#pragma once

#include <cstddef>
#include <cstdint>

struct BitmapFileResult {
    uint8_t* block;      // a new memory-manager block, or nullptr
    uint32_t blockSize;  // its size
    const char* error;   // why a file with the signature was refused; nullptr when it was read or
                         // the bytes do not begin with "BM"
};

// Decodes an uncompressed BMP (1, 4, 8, 16, 24 or 32 bits per pixel; bit fields only in the
// standard layouts of 16 and 32 bits). The block holds the rows top row first whether the file
// stores them bottom-up or top-down (negative height), each row stride bytes without the file's
// 4-byte padding. An 8-bit palette image becomes a 32-bit image (blue, green, red, 255); 1-bit
// and 4-bit images keep their palette, always with 2 or 16 entries, after the header.
BitmapFileResult BitmapFile_Decode(const uint8_t* data, size_t size);
