/*
 * Builds and checks image blocks held in one contiguous allocation. Creation and reading share the
 * same stride rule, so a block from BitmapBlock_Create passes BitmapBlock_ReadLayout with the size
 * it reported. Both ask BitmapBlock_RowsFit before relying on the size of the pixel area. The
 * field accessors work byte by byte, so fields need no alignment and the host's byte order does
 * not matter.
 */
#include "Base/Base_BitmapBlock.h"

#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBlockToFile = 2;  // the signature a file has before the block

}  // namespace

int BitmapBlock_TypeFromBits(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 15:
        return 4;
    case 16:
        return 5;
    case 24:
        return 6;
    default:
        return 7;
    }
}

int BitmapBlock_BitsFromType(int type)
{
    static const int kBits[] = {1, 4, 8, 15, 16, 24, 32};
    return (type >= 1 && type <= 7) ? kBits[type - 1] : 32;
}

int64_t BitmapBlock_Stride(int type, int width)
{
    if (width < 1)
        return 0;
    int bits = BitmapBlock_BitsFromType(type);
    // 15-bit pixels occupy two whole bytes, so 3 of them take 6. The same formula gives a 1-bit
    // row of 10 pixels (10 + 7) / 8 = 2 bytes.
    if (bits == 15)
        bits = 16;
    return (static_cast<int64_t>(width) * bits + 7) / 8;
}

bool BitmapBlock_RowsFit(int64_t stride, int64_t rows, uint64_t room)
{
    if (stride < 0 || rows < 0)
        return false;
    // Dividing avoids the product stride * rows, which could overflow; rows == 0 is tested first
    // because it would be the divisor. With room 100 and 3 rows, strides up to 33 pass.
    return rows == 0 || static_cast<uint64_t>(stride) <= room / static_cast<uint64_t>(rows);
}

uint16_t BitmapBlock_ReadU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t BitmapBlock_ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void BitmapBlock_WriteU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void BitmapBlock_WriteU32(uint8_t* at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<uint8_t>(value >> (8 * k));
}

uint8_t* BitmapBlock_Create(int type, int width, int height, uint32_t paletteCount, uint32_t* blockSize)
{
    // The palette limit keeps pixelOffset at 52 + 1024 or less, so the subtraction from
    // kBitmapMaxBlockSize cannot wrap.
    if (width < 1 || height < 1 || paletteCount > 256)
        return nullptr;
    const uint64_t pixelOffset = kBitmapHeaderSize + uint64_t{paletteCount} * 4;
    if (!BitmapBlock_RowsFit(BitmapBlock_Stride(type, width), height, kBitmapMaxBlockSize - pixelOffset))
        return nullptr;
    const uint64_t size = pixelOffset + static_cast<uint64_t>(BitmapBlock_Stride(type, width)) * height;
    auto* block = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(size));
    // The recorded file size includes the absent signature: a 2 x 2 image of type 7 without
    // palette takes 52 + 16 = 68 bytes and records 70.
    BitmapBlock_WriteU32(block + 0, static_cast<uint32_t>(size + kBlockToFile));
    BitmapBlock_WriteU32(block + 8, static_cast<uint32_t>(pixelOffset));
    BitmapBlock_WriteU32(block + 12, kInfoHeaderSize);
    BitmapBlock_WriteU32(block + 16, static_cast<uint32_t>(width));
    BitmapBlock_WriteU32(block + 20, static_cast<uint32_t>(height));
    // The plane count, which the BMP format fixes at 1. The compression field after it stays 0
    // (uncompressed) from the cleared allocation.
    BitmapBlock_WriteU16(block + 24, 1);
    BitmapBlock_WriteU16(block + 26, static_cast<uint16_t>(BitmapBlock_BitsFromType(type)));
    BitmapBlock_WriteU32(block + 44, paletteCount);
    if (blockSize)
        *blockSize = static_cast<uint32_t>(size);
    return block;
}

bool BitmapBlock_ReadLayout(const uint8_t* block, size_t blockSize, BitmapBlockLayout* out)
{
    if (!block || blockSize < kBitmapHeaderSize)
        return false;
    const auto width = static_cast<int32_t>(BitmapBlock_ReadU32(block + 16));
    const auto height = static_cast<int32_t>(BitmapBlock_ReadU32(block + 20));
    const uint32_t pixelOffset = BitmapBlock_ReadU32(block + 8);
    // Bounding pixelOffset by blockSize here keeps the subtraction in the row check from wrapping.
    if (width < 1 || height < 1 || pixelOffset < kBitmapHeaderSize || pixelOffset > blockSize)
        return false;
    const int type = BitmapBlock_TypeFromBits(BitmapBlock_ReadU16(block + 26));
    const int64_t stride = BitmapBlock_Stride(type, width);
    if (!BitmapBlock_RowsFit(stride, height, blockSize - pixelOffset))
        return false;
    if (out)
        *out = {type, width, height, stride, pixelOffset};
    return true;
}
