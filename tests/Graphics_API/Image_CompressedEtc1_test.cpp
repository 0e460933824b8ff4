/*
 * Checks the ETC1 decoder against a second decode worked out from a block's fields instead of its
 * bits. Each case is packed into 8 bytes by Etc1Encode for the decoder, while Etc1Reference
 * computes the expected channels of a pixel from the same fields. Etc1Bytes splits a decoded pixel
 * in memory order so the two can be compared. The tests go from single blocks to an image with
 * clipped blocks, then the 2 x 2 image with exchanged channels, and end with arguments that must
 * leave the output untouched.
 */
#include "Graphics_API/Image_Compressed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// One ETC1 block as its fields. Individual mode: `colour` holds two 4-bit colours. Differential
// mode: colour[0] holds the 5-bit base and colour[1] the signed delta (-4..3) of each channel.
struct Etc1BlockFields {
    bool differential;
    // False splits the block into left and right halves, true into top and bottom ones.
    bool flip;
    int colour[2][3];
    // One row of the modifier table, 0..7, for each half.
    int table[2];
    int selector[4][4];  // [y][x], 0..3
};

// The published pixel-index to modifier table: index (high bit, low bit) 0 -> +small, 1 -> +large,
// 2 -> -small, 3 -> -large.
constexpr int kEtc1ModifierByIndex[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                            {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                            {33, 106, -33, -106}, {47, 183, -47, -183}};

std::array<uint8_t, 8> Etc1Encode(const Etc1BlockFields& f)
{
    uint64_t word = 0;
    for (int c = 0; c < 3; ++c) {
        // Differential packs 5 bits of base and 3 of two's-complement delta: base 3 with delta -2
        // gives 3 << 3 | 6 = 30. Individual packs two 4-bit colours: 15 and 2 give 0xF2. Red lands
        // in the top byte, then green and blue.
        const int field =
            f.differential ? (f.colour[0][c] << 3) | (f.colour[1][c] & 7) : (f.colour[0][c] << 4) | f.colour[1][c];
        word |= uint64_t(field) << (56 - 8 * c);
    }
    word |= uint64_t(f.table[0]) << 37 | uint64_t(f.table[1]) << 34;
    word |= uint64_t(f.differential) << 33 | uint64_t(f.flip) << 32;
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const int s = f.selector[y][x];
            // Selectors are stored column by column, with the high bits 16 places above the low
            // ones: pixel (1, 2) uses bits 22 and 6.
            word |= uint64_t(s >> 1) << (x * 4 + y + 16);
            word |= uint64_t(s & 1) << (x * 4 + y);
        }
    }
    // The format is big-endian, so the byte with the red field comes first.
    std::array<uint8_t, 8> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(word >> (56 - 8 * i));
    return bytes;
}

// Reference decode of pixel (x, y) straight from the fields: red, green, blue, alpha.
std::array<int, 4> Etc1Reference(const Etc1BlockFields& f, int x, int y)
{
    const int half = f.flip ? y / 2 : x / 2;
    std::array<int, 4> rgba{0, 0, 0, 255};
    for (int c = 0; c < 3; ++c) {
        int base = 0;
        if (f.differential) {
            // The sum has to stay within 0..31, so new differential cases must be chosen to
            // respect that for each channel.
            const int five = half == 0 ? f.colour[0][c] : f.colour[0][c] + f.colour[1][c];
            // Widens 5 bits to 8 by repeating the top three: 20 becomes 160 + 5 = 165, and 31
            // becomes 255.
            base = five * 8 + five / 4;
        } else {
            // Repeats the 4 bits, so 9 becomes 153 and 15 becomes 255.
            base = f.colour[half][c] * 17;
        }
        rgba[c] = std::clamp(base + kEtc1ModifierByIndex[f.table[half]][f.selector[y][x]], 0, 255);
    }
    return rgba;
}

// Copies the bytes instead of shifting, so the check is on the order in memory, red first,
// whatever the machine's byte order.
std::array<int, 4> Etc1Bytes(uint32_t pixel)
{
    uint8_t b[4];
    std::memcpy(b, &pixel, 4);
    return {b[0], b[1], b[2], b[3]};
}

// Selector patterns that give every index in every column and row.
constexpr int kEtc1SelectorsA[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}};
// Unlike pattern A, which is (x + y) mod 4 and so symmetric, this one changes when x and y are
// swapped, and so exposes a decoder that reads selectors row by row.
constexpr int kEtc1SelectorsB[4][4] = {{3, 3, 0, 1}, {2, 0, 1, 1}, {0, 2, 3, 2}, {1, 1, 2, 0}};

Etc1BlockFields Etc1Make(bool differential, bool flip, std::array<std::array<int, 3>, 2> colour,
                         std::array<int, 2> table, const int (&selector)[4][4])
{
    Etc1BlockFields f{differential, flip, {}, {table[0], table[1]}, {}};
    for (int h = 0; h < 2; ++h)
        for (int c = 0; c < 3; ++c)
            f.colour[h][c] = colour[h][c];
    std::memcpy(f.selector, selector, sizeof f.selector);
    return f;
}

// The order matters: other tests pick cases by index, and the clipping test lays out the first
// four as its grid.
std::vector<Etc1BlockFields> Etc1Cases()
{
    return {
        Etc1Make(false, false, {{{15, 0, 7}, {2, 9, 14}}}, {0, 7}, kEtc1SelectorsA),
        Etc1Make(false, true, {{{1, 12, 5}, {10, 3, 0}}}, {3, 5}, kEtc1SelectorsB),
        Etc1Make(true, false, {{{20, 3, 31}, {3, -2, -4}}}, {1, 6}, kEtc1SelectorsB),
        Etc1Make(true, true, {{{0, 16, 9}, {-0, 3, -1}}}, {4, 2}, kEtc1SelectorsA),
        // Large modifiers on light and dark bases clamp at 255 and 0.
        Etc1Make(true, true, {{{31, 1, 30}, {-4, 2, 1}}}, {7, 7}, kEtc1SelectorsA),
    };
}

TEST(ImageCompressedEtc1, BlocksMatchTheReferenceDecodeInBothModesAndFlips)
{
    for (const Etc1BlockFields& f : Etc1Cases()) {
        SCOPED_TRACE(testing::Message() << "differential " << f.differential << " flip " << f.flip);
        const auto block = Etc1Encode(f);
        std::vector<uint32_t> pixels(16, 0);
        ETC1_DecodeBlocks(block.data(), 4, 4, pixels.data(), 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Etc1Bytes(pixels[y * 4 + x]), Etc1Reference(f, x, y)) << "pixel " << x << "," << y;
    }
}

TEST(ImageCompressedEtc1, BlocksAreReadRowByRowAndClippedAtTheImageEdges)
{
    // A 6 x 5 image has 2 x 2 blocks; the right and bottom ones are partly outside.
    const std::vector<Etc1BlockFields> fields = Etc1Cases();
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i) {
        const auto block = Etc1Encode(fields[i]);
        data.insert(data.end(), block.begin(), block.end());
    }
    std::vector<uint32_t> pixels(6 * 5, 0);  // exactly the image
    ETC1_DecodeBlocks(data.data(), 6, 5, pixels.data(), 0);
    // Pixel (5, 4) belongs to block 1 * 2 + 1 = 3, at (1, 0) inside it.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Etc1Bytes(pixels[y * 6 + x]), Etc1Reference(fields[(y / 4) * 2 + x / 4], x % 4, y % 4))
                << "pixel " << x << "," << y;
}

TEST(ImageCompressedEtc1, ATwoByTwoImageGetsTheBlockCornerWithRedAndBlueExchanged)
{
    // This case has different red and blue bases, so the exchange shows. Pixel (0, 0) has modifier
    // -17: red 165 - 17 = 148, green 24 - 17 = 7, blue 255 - 17 = 238, and the expected bytes are
    // 238, 7, 148, 255.
    const Etc1BlockFields f = Etc1Cases()[2];
    const auto block = Etc1Encode(f);
    std::vector<uint32_t> pixels(4, 0);  // exactly 2 x 2
    int32_t width = 2;
    int32_t height = 2;
    ETC1_DecodeImage(block.data(), &width, &height, pixels.data(), 0);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const auto rgba = Etc1Reference(f, x, y);
            EXPECT_EQ(Etc1Bytes(pixels[y * 2 + x]), (std::array<int, 4>{rgba[2], rgba[1], rgba[0], 255}));
        }
    }
}

TEST(ImageCompressedEtc1, BadSizesAndPointersLeaveThePixelsAlone)
{
    const auto block = Etc1Encode(Etc1Cases()[0]);
    // A nonzero fill, so that even a write of zeros would be noticed.
    std::vector<uint32_t> pixels(16, 0x12345678u);
    struct Call {
        const void* data;
        int32_t width;
        int32_t height;
        uint32_t* pixels;
    };
    // One bad argument per call, except the last: 65536 x 65536 is 2^32 pixels, a product that
    // wraps to 0 in 32 bits and could pass for a small image.
    const Call calls[] = {{nullptr, 4, 4, pixels.data()},
                          {block.data(), 4, 4, nullptr},
                          {block.data(), 0, 4, pixels.data()},
                          {block.data(), 4, -4, pixels.data()},
                          {block.data(), 65536, 65536, pixels.data()}};
    for (const Call& c : calls) {
        ETC1_DecodeBlocks(c.data, c.width, c.height, c.pixels, 0);
        // ETC1_DecodeImage takes the size by pointer, so it gets fresh copies for each call.
        int32_t w = c.width;
        int32_t h = c.height;
        ETC1_DecodeImage(c.data, &w, &h, c.pixels, 0);
    }
    ETC1_DecodeImage(block.data(), nullptr, nullptr, pixels.data(), 0);
    EXPECT_EQ(pixels, std::vector<uint32_t>(16, 0x12345678u));
}

}  // namespace
