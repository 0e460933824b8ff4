// ETC1: 4 x 4 blocks of one big-endian 64-bit word. The high half holds two base colours (4-4-4
// each, or 5-5-5 and a signed 3-bit delta per channel), a 3-bit modifier-table index per
// sub-block, the differential bit (33) and the flip bit (32); the low half holds each pixel's 2-bit
// modifier selector, high bits in 16..31 and low bits in 0..15, pixels numbered down the columns.
#include "Graphics_API/Image_Compressed.h"

#include "Graphics_API/Image_CompressedShared.h"

#include <algorithm>

namespace {

// The two modifier magnitudes of each table.
constexpr int kEtc1Modifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Base colours (8 bits a channel) and tables of a block's two sub-blocks.
struct Etc1SubBlocks {
    int colour[2][3];
    int table[2];
    bool flip;  // sub-blocks stacked (4 x 2) instead of side by side (2 x 4)
};

uint64_t Etc1ReadWord(const uint8_t* bytes)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | bytes[i];
    return word;
}

int Etc1Expand5(int value)
{
    return (value << 3) | (value >> 2);
}

Etc1SubBlocks Etc1Unpack(uint64_t word)
{
    Etc1SubBlocks blocks{};
    const bool differential = ((word >> 33) & 1) != 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = 56 - 8 * channel;  // red in bits 56..63, green 48..55, blue 40..47
        const int field = static_cast<int>((word >> shift) & 0xFF);
        if (differential) {
            const int base = field >> 3;
            const int delta = (field & 7) >= 4 ? (field & 7) - 8 : (field & 7);
            blocks.colour[0][channel] = Etc1Expand5(base);
            // A sum outside 0..31 is not valid ETC1; keep its low five bits.
            blocks.colour[1][channel] = Etc1Expand5((base + delta) & 0x1F);
        } else {
            blocks.colour[0][channel] = (field >> 4) * 0x11;
            blocks.colour[1][channel] = (field & 0xF) * 0x11;
        }
    }
    blocks.table[0] = static_cast<int>((word >> 37) & 7);
    blocks.table[1] = static_cast<int>((word >> 34) & 7);
    blocks.flip = ((word >> 32) & 1) != 0;
    return blocks;
}

// Pixel (x, y) of a block as bytes red, green, blue, 255.
uint32_t Etc1Pixel(uint64_t word, const Etc1SubBlocks& blocks, int x, int y)
{
    const int sub = blocks.flip ? (y >= 2) : (x >= 2);
    const int bit = x * 4 + y;
    const int high = static_cast<int>((word >> (bit + 16)) & 1);
    const int low = static_cast<int>((word >> bit) & 1);
    const int magnitude = kEtc1Modifiers[blocks.table[sub]][low];
    const int modifier = high != 0 ? -magnitude : magnitude;
    uint32_t pixel = 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel) {
        const int value = std::clamp(blocks.colour[sub][channel] + modifier, 0, 255);
        pixel |= static_cast<uint32_t>(value) << (8 * channel);
    }
    return pixel;
}

// Writes a pixel value as bytes red, green, blue, alpha whatever the host byte order.
void Etc1Store(uint32_t* pixel, uint32_t value)
{
    auto* bytes = reinterpret_cast<uint8_t*>(pixel);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void ETC1_DecodeBlocks(const void* data, int32_t width, int32_t height, uint32_t* pixels, int32_t /*mode*/)
{
    if (data == nullptr || pixels == nullptr || !Compressed_SizeFits(width, height, 4))
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int64_t blocksX = (int64_t{width} + 3) / 4;
    const int64_t blocksY = (int64_t{height} + 3) / 4;
    for (int64_t by = 0; by < blocksY; ++by) {
        for (int64_t bx = 0; bx < blocksX; ++bx) {
            const uint64_t word = Etc1ReadWord(bytes + (by * blocksX + bx) * 8);
            const Etc1SubBlocks blocks = Etc1Unpack(word);
            const int columns = static_cast<int>(std::min<int64_t>(4, width - bx * 4));
            const int rows = static_cast<int>(std::min<int64_t>(4, height - by * 4));
            for (int y = 0; y < rows; ++y) {
                uint32_t* row = pixels + (by * 4 + y) * int64_t{width} + bx * 4;
                for (int x = 0; x < columns; ++x)
                    Etc1Store(row + x, Etc1Pixel(word, blocks, x, y));
            }
        }
    }
}

void ETC1_DecodeImage(const void* data, int32_t* width, int32_t* height, uint32_t* pixels, int32_t mode)
{
    if (data == nullptr || width == nullptr || height == nullptr || pixels == nullptr ||
        !Compressed_SizeFits(*width, *height, 4))
        return;
    ETC1_DecodeBlocks(data, *width, *height, pixels, mode);
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    const int64_t count = int64_t{*width} * *height;
    for (int64_t i = 0; i < count; ++i)
        std::swap(bytes[i * 4], bytes[i * 4 + 2]);
}
