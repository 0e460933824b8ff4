// The image block of a bitmap: the layout of a BMP file without its two-byte "BM" signature. A
// 52-byte header (file size, reserved, pixel offset, then the 40-byte information header), an
// optional palette, then the pixel rows, top row first, each row exactly stride bytes (not padded).
// The pixel-offset field of a block always counts from the block's start, whoever made it.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kBitmapHeaderSize = 52;
// The largest block we make: the memory manager keeps sizes in 31 bits.
constexpr uint64_t kBitmapMaxBlockSize = 0x7FFFF000;

// Pixel types by bits per pixel: 1 -> 1, 4 -> 2, 8 -> 3, 15 -> 4, 16 -> 5, 24 -> 6, else 7 (32).
int BitmapBlock_TypeFromBits(int bitsPerPixel);
// The bits per pixel a header records for a pixel type (types outside 1..7 count as 7).
int BitmapBlock_BitsFromType(int type);
// Bytes per row: whole bytes for the pixels of one row (1-bit and 4-bit rows round up), no padding.
// 0 for a width below 1.
int64_t BitmapBlock_Stride(int type, int width);
// True when `rows` rows of `stride` bytes fit in `room` bytes, without overflow for any inputs.
bool BitmapBlock_RowsFit(int64_t stride, int64_t rows, uint64_t room);

// Little-endian field access.
uint16_t BitmapBlock_ReadU16(const uint8_t* at);
uint32_t BitmapBlock_ReadU32(const uint8_t* at);
void BitmapBlock_WriteU16(uint8_t* at, uint16_t value);
void BitmapBlock_WriteU32(uint8_t* at, uint32_t value);

// A new zeroed block of width x height pixels of the type with paletteCount 4-byte palette entries
// after the header and the pixels after them; *blockSize receives its size. nullptr when the
// width or height is below 1 or the block would exceed kBitmapMaxBlockSize.
uint8_t* BitmapBlock_Create(int type, int width, int height, uint32_t paletteCount, uint32_t* blockSize);

struct BitmapBlockLayout {
    int type;
    int width;
    int height;
    int64_t stride;
    uint32_t pixelOffset;
};

// Reads a block's header and checks it against the block's size: positive width and height, the
// pixel offset at or after the header, and every row inside the block.
bool BitmapBlock_ReadLayout(const uint8_t* block, size_t blockSize, BitmapBlockLayout* out);
