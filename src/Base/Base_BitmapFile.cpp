/*
 * Turns the bytes of a BMP file into an image block in two stages. ReadInfo first checks the
 * headers, palette and pixel area against the file size and fills a FileInfo. The converters then
 * fetch rows through FileRow without checking row bounds again, so they may run only after
 * ReadInfo has succeeded. The bit count picks the converter: 8-bit images are expanded through
 * their palette, the others are copied row by row. A failure at either stage comes back through
 * Refuse, with no block left allocated.
 */
#include "Base/Base_BitmapFile.h"

#include "Base/Base_BitmapBlock.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {

constexpr size_t kFileHeaderSize = 14;  // "BM", file size, reserved, pixel offset
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

struct FileInfo {
    int width;
    int height;  // always positive
    bool topDown;
    int bits;
    uint32_t pixelOffset;  // from the file's start
    uint64_t fileStride;   // rows in a file are padded to 4 bytes
    uint32_t paletteAt;    // from the file's start
    uint32_t paletteCount;
};

BitmapFileResult Refuse(const char* why)
{
    return {nullptr, 0, why};
}

// Accepts only the mask sets whose pixels already have the block's layout, since CopyRows moves
// pixel bytes unchanged. For 16 bits that is five bits per colour.
bool StandardBitFields(const uint8_t* data, size_t size, uint32_t at, int bits)
{
    // Testing at > size first keeps size - at from wrapping.
    if (at > size || size - at < 12)
        return false;
    const uint32_t red = BitmapBlock_ReadU32(data + at);
    const uint32_t green = BitmapBlock_ReadU32(data + at + 4);
    const uint32_t blue = BitmapBlock_ReadU32(data + at + 8);
    if (bits == 32)
        return red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF;
    return bits == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F;
}

// Reads and checks the headers; nullptr on success, else the reason.
const char* ReadInfo(const uint8_t* data, size_t size, FileInfo* info)
{
    // The 4 extra bytes are the information header's own size field, read next.
    if (size < kFileHeaderSize + 4)
        return "header cut short";
    const uint32_t infoSize = BitmapBlock_ReadU32(data + kFileHeaderSize);
    // At least 40 bytes guarantees that the fields read below, the last ending at offset 36, lie
    // inside the header once its full length is known to be present.
    if (infoSize < 40 || infoSize > 1024)
        return "unsupported information header";
    if (size - kFileHeaderSize < infoSize)
        return "header cut short";
    const uint8_t* header = data + kFileHeaderSize;
    const auto width = static_cast<int32_t>(BitmapBlock_ReadU32(header + 4));
    const auto height = static_cast<int32_t>(BitmapBlock_ReadU32(header + 8));
    const int bits = BitmapBlock_ReadU16(header + 14);
    const uint32_t compression = BitmapBlock_ReadU32(header + 16);
    const uint32_t colourCount = BitmapBlock_ReadU32(header + 32);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it for a top-down image would
    // overflow.
    if (width < 1 || height == 0 || height == INT32_MIN)
        return "bad width or height";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "unsupported bits per pixel";

    uint32_t afterHeader = static_cast<uint32_t>(kFileHeaderSize) + infoSize;
    if (compression == kCompressionBitFields) {
        // The three masks follow a 40-byte header and lie inside the longer ones.
        if (!StandardBitFields(data, size, static_cast<uint32_t>(kFileHeaderSize) + 40, bits))
            return "unsupported bit fields";
        // With a 40-byte header the masks occupy file bytes 54 to 65, so the palette or pixels can
        // start at 66 at the earliest.
        if (infoSize == 40)
            afterHeader += 12;
    } else if (compression != kCompressionNone) {
        return "compressed images are not supported";
    }

    info->width = width;
    info->topDown = height < 0;
    info->height = height < 0 ? -height : height;
    info->bits = bits;
    info->pixelOffset = BitmapBlock_ReadU32(data + 10);
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits give (72 + 31) / 32 = 3
    // words, or 12 bytes, while the block's row takes 9.
    info->fileStride = ((static_cast<uint64_t>(bits) * static_cast<uint64_t>(width) + 31) / 32) * 4;
    info->paletteAt = afterHeader;
    info->paletteCount = 0;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // A colour count of 0 means the full palette, such as 16 entries for 4 bits.
        info->paletteCount = colourCount == 0 ? most : colourCount;
        if (info->paletteCount > most)
            return "palette larger than the bits per pixel allow";
    }
    if (info->pixelOffset < afterHeader || info->pixelOffset > size)
        return "bad pixel offset";
    if (uint64_t{info->paletteAt} + uint64_t{info->paletteCount} * 4 > info->pixelOffset)
        return "palette overlaps the pixels";
    // The padding of the last row must be present too. The subtraction cannot wrap because
    // pixelOffset was bounded by size above.
    if (!BitmapBlock_RowsFit(static_cast<int64_t>(info->fileStride), info->height, size - info->pixelOffset))
        return "pixel rows cut short";
    return nullptr;
}

const uint8_t* FileRow(const uint8_t* data, const FileInfo& info, int row)
{
    // In a bottom-up file of height 3, row 0 (the top) is stored row 2.
    const int stored = info.topDown ? row : info.height - 1 - row;
    return data + info.pixelOffset + static_cast<uint64_t>(stored) * info.fileStride;
}

// An 8-bit palette image as 32-bit pixels: blue, green, red from the palette entry, then 255.
BitmapFileResult ExpandPalette8(const uint8_t* data, const FileInfo& info)
{
    uint32_t blockSize = 0;
    uint8_t* block = BitmapBlock_Create(7, info.width, info.height, 0, &blockSize);
    if (!block)
        return Refuse("image too large");
    const uint8_t* palette = data + info.paletteAt;
    uint8_t* out = block + kBitmapHeaderSize;
    for (int row = 0; row < info.height; ++row) {
        const uint8_t* in = FileRow(data, info, row);
        for (int x = 0; x < info.width; ++x, out += 4) {
            const uint32_t index = in[x];
            // A file may have fewer than 256 entries, so a pixel can name one past the palette's
            // end. The unfinished block must be freed before refusing.
            if (index >= info.paletteCount) {
                MEM_FREE(block);
                return Refuse("palette index out of range");
            }
            // Only three bytes are taken, because the fourth byte of a BMP palette entry is
            // reserved and not an alpha value.
            std::memcpy(out, palette + index * 4, 3);
            out[3] = 255;
        }
    }
    return {block, blockSize, nullptr};
}

BitmapFileResult CopyRows(const uint8_t* data, const FileInfo& info)
{
    const int type = BitmapBlock_TypeFromBits(info.bits);
    // The block gets a full palette even when the file's is shorter: a 4-bit file with 5 entries
    // yields 16, the last 11 zero.
    const uint32_t paletteCount = info.bits <= 8 ? 1u << info.bits : 0;
    uint32_t blockSize = 0;
    uint8_t* block = BitmapBlock_Create(type, info.width, info.height, paletteCount, &blockSize);
    if (!block)
        return Refuse("image too large");
    // Entries past the file's own palette stay zero (black), so every index names an entry.
    std::memcpy(block + kBitmapHeaderSize, data + info.paletteAt, size_t{info.paletteCount} * 4);
    // The block's stride never exceeds fileStride, so each copy stays inside a checked file row
    // and drops only its padding. A 1-bit row of 10 pixels copies 2 of 4 bytes.
    const auto stride = static_cast<size_t>(BitmapBlock_Stride(type, info.width));
    uint8_t* out = block + kBitmapHeaderSize + size_t{paletteCount} * 4;
    for (int row = 0; row < info.height; ++row, out += stride)
        std::memcpy(out, FileRow(data, info, row), stride);
    return {block, blockSize, nullptr};
}

}  // namespace

BitmapFileResult BitmapFile_Decode(const uint8_t* data, size_t size)
{
    if (!data || size < 2 || data[0] != 'B' || data[1] != 'M')
        return Refuse(nullptr);
    FileInfo info{};
    if (const char* why = ReadInfo(data, size, &info))
        return Refuse(why);
    return info.bits == 8 ? ExpandPalette8(data, info) : CopyRows(data, info);
}
