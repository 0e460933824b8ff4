#include "Graphics_API/Image_JPEG.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ImageTestSupport.h"

namespace {

// 16 x 16 made of four flat 8 x 8 blocks, which JPEG keeps close to exact.
Bytes Blocks(int components, const std::vector<Bytes>& blockColours)
{
    Bytes samples;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Bytes& colour = blockColours[(y / 8) * 2 + x / 8];
            samples.insert(samples.end(), colour.begin(), colour.begin() + components);
        }
    return samples;
}

Decoded DecodeJpeg(const Bytes& jpeg)
{
    return DecodeWith(
        [](const void* bytes, size_t length, int32_t* w, int32_t* h) { return JPEG_Decode(bytes, length, w, h); },
        jpeg);
}

void ExpectNear(uint32_t word, uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    SCOPED_TRACE(Hex(word));
    EXPECT_EQ(word >> 24, a);
    EXPECT_NEAR(static_cast<int>((word >> 16) & 0xFF), static_cast<int>(r), 3);
    EXPECT_NEAR(static_cast<int>((word >> 8) & 0xFF), static_cast<int>(g), 3);
    EXPECT_NEAR(static_cast<int>(word & 0xFF), static_cast<int>(b), 3);
}

TEST(ImageJPEG, ColourImageDecodesOpaqueRgb)
{
    const Decoded d =
        DecodeJpeg(MakeJpeg(16, 16, 3, Blocks(3, {{200, 30, 40}, {10, 220, 90}, {0, 0, 0}, {255, 255, 255}})));
    ASSERT_EQ(d.width, 16);
    ASSERT_EQ(d.height, 16);
    ASSERT_EQ(d.words.size(), 256u);
    ExpectNear(d.words[2 * 16 + 2], 255, 200, 30, 40);
    ExpectNear(d.words[3 * 16 + 12], 255, 10, 220, 90);
    ExpectNear(d.words[12 * 16 + 3], 255, 0, 0, 0);
    ExpectNear(d.words[13 * 16 + 13], 255, 255, 255, 255);
}

// Grey images are expanded to opaque grey, not left as transparent black.
TEST(ImageJPEG, GreyImageDecodesOpaqueGrey)
{
    const Decoded d = DecodeJpeg(MakeJpeg(16, 16, 1, Blocks(1, {{0}, {80}, {160}, {255}})));
    ASSERT_EQ(d.words.size(), 256u);
    ExpectNear(d.words[0], 255, 0, 0, 0);
    ExpectNear(d.words[4 * 16 + 12], 255, 80, 80, 80);
    ExpectNear(d.words[12 * 16 + 4], 255, 160, 160, 160);
    ExpectNear(d.words[255], 255, 255, 255, 255);
}

// Four components are taken without conversion, the fourth as alpha.
TEST(ImageJPEG, FourComponentImageKeepsItsSamples)
{
    const Decoded d = DecodeJpeg(
        MakeJpeg(16, 16, 4, Blocks(4, {{10, 20, 30, 255}, {200, 100, 50, 128}, {0, 0, 0, 0}, {255, 255, 255, 255}})));
    ASSERT_EQ(d.words.size(), 256u);
    ExpectNear(d.words[0], 255, 10, 20, 30);
    EXPECT_NEAR(static_cast<int>(d.words[12] >> 24), 128, 3);
}

// Cut short anywhere, the library's error comes back as no image instead of ending the process
// or waiting for bytes that never come; nothing beyond the bytes is read.
TEST(ImageJPEG, TruncatedImagesAreRefusedAtEveryLength)
{
    const Bytes jpeg = MakeJpeg(16, 16, 3, Blocks(3, {{200, 30, 40}, {10, 220, 90}, {0, 0, 0}, {255, 255, 255}}));
    for (size_t length = 0; length < jpeg.size(); ++length) {
        const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(length));
        const Decoded d = DecodeJpeg(cut);
        EXPECT_TRUE(d.words.empty()) << "length " << length;
        EXPECT_EQ(d.width, -1);
        EXPECT_EQ(d.height, -1);
    }
}

TEST(ImageJPEG, DamagedImagesAreRefused)
{
    const Bytes good = MakeJpeg(16, 16, 3, Blocks(3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}));
    // Offset of the first marker of a kind (its 0xFF byte).
    auto find = [&](uint8_t marker) {
        for (size_t k = 2; k + 1 < good.size(); ++k)
            if (good[k] == 0xFF && good[k + 1] == marker)
                return k;
        return size_t{0};
    };
    const size_t sof = find(0xC0);
    const size_t sos = find(0xDA);
    ASSERT_NE(sof, 0u);
    ASSERT_NE(sos, 0u);
    struct Damage {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Damage> cases = {
        {"frame header replaced by a restart marker", sof + 1, {0xD0}},
        {"zero width", sof + 7, {0, 0}},
        {"sample precision 3", sof + 4, {3}},
        {"component count 0", sof + 9, {0}},
        {"segment length runs past the end", sof + 2, {0xFF, 0xF0}},
        {"scan names a missing component", sos + 5, {0x77}},
        {"huffman table id out of range", sos + 6, {0xFF}},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes jpeg = good;
        for (size_t k = 0; k < c.bytes.size(); ++k)
            jpeg[c.at + k] = c.bytes[k];
        const Decoded d = DecodeJpeg(jpeg);
        EXPECT_TRUE(d.words.empty());
        EXPECT_EQ(d.width, -1);
    }
    // No header at all: only the start marker and the end marker.
    EXPECT_TRUE(DecodeJpeg({0xFF, 0xD8, 0xFF, 0xD9}).words.empty());
    EXPECT_EQ(JPEG_Decode(nullptr, 10, nullptr, nullptr), nullptr);
}

}  // namespace
