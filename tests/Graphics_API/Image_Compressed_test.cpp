/*
 * Tests the allocation of compressed texture records and the copying of texels into them, in row
 * order or Morton order. Allocation is checked through the record's bytes and the memory manager's
 * running total, so a wrong size, a wrong header word or a leak shows up. Copying is checked with
 * numbered texels, which let each expected result be written as a list of source texel numbers.
 * Refused calls must leave the total, or the destination buffer, as it was.
 */
#include "Graphics_API/Image_Compressed.h"

#include "Platform/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(ImageCompressed, AllocSizesTheDataOverThePaddedLevelsAndFillsTheHeader)
{
    struct Case {
        int32_t width, height, minWidth, minHeight, bitsPerPixel;
        bool mipmaps;
        uint32_t dataSize;
    };
    // The minimum sizes pad each level separately. The last row has no mipmaps, yet its 1x1 level
    // is padded to 8x4: 32 texels x 2 bits / 8 = 8 bytes.
    const Case cases[] = {
        {16, 16, 4, 4, 4, true, 184},   // (256 + 64 + 16 + 16 + 16) x 4 / 8
        {16, 16, 4, 4, 4, false, 128},  // level 0 only
        {8, 2, 4, 4, 2, true, 20},      // 8x2, 4x1, 2x1, 1x1 padded to 32 + 16 + 16 + 16
        {3, 5, 1, 1, 8, true, 15 + 2 + 1}, {1, 1, 8, 4, 2, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mipmaps " << c.mipmaps);
        const int64_t before = MemoryManager::TotalUsed();
        uint8_t* record =
            CompressedTexture_Alloc(c.width, c.height, c.minWidth, c.minHeight, c.bitsPerPixel, c.mipmaps);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(MemoryManager::GetSize(record), 52u + c.dataSize);
        uint32_t header[13];
        std::memcpy(header, record, sizeof header);
        // Height comes before width, and the last word stays 1 with or without mipmaps. The data
        // size in word 5 leaves out the 52 header bytes.
        const uint32_t expected[13] = {
            52, uint32_t(c.height), uint32_t(c.width), 0, 0, c.dataSize, uint32_t(c.bitsPerPixel), 0, 0, 0, 0, 0, 1};
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(header[i], expected[i]) << "header word " << i;
        for (uint32_t i = 0; i < c.dataSize; ++i)
            ASSERT_EQ(record[52 + i], 0) << "data byte " << i;
        MEM_FREE(record);
        EXPECT_EQ(MemoryManager::TotalUsed(), before);
    }
}

TEST(ImageCompressed, AllocRefusesSizesBelowOneAndRecordsPastTheIntRange)
{
    // The first five rows each spoil one argument. 1x1 padded to 65536x65536 at 4 bits needs 2^31
    // bytes, one more than an int32_t holds, so the limit must be applied after padding. The last
    // row's product overflows even 64 bits.
    const int32_t refused[][5] = {{0, 16, 4, 4, 4},        {16, -1, 4, 4, 4},
                                  {16, 16, 0, 4, 4},       {16, 16, 4, 0, 4},
                                  {16, 16, 4, 4, 0},       {65536, 65536, 1, 1, 32},
                                  {1, 1, 65536, 65536, 4}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}};
    const int64_t before = MemoryManager::TotalUsed();
    for (const auto& r : refused) {
        for (bool mipmaps : {false, true})
            EXPECT_EQ(CompressedTexture_Alloc(r[0], r[1], r[2], r[3], r[4], mipmaps), nullptr)
                << r[0] << "x" << r[1] << " min " << r[2] << "x" << r[3] << " bpp " << r[4];
    }
    EXPECT_EQ(MemoryManager::TotalUsed(), before);
}

// Texels of `bytes` bytes each; texel n holds n in its first byte and 0xEE in the others.
std::vector<uint8_t> TwiddleLabels(int count, int bytes)
{
    // The 0xEE filler reveals a texel copied in part or at a wrong byte offset, which the label
    // alone would miss.
    std::vector<uint8_t> texels(size_t(count) * bytes, 0xEE);
    for (int n = 0; n < count; ++n)
        texels[size_t(n) * bytes] = uint8_t(n);
    return texels;
}

TEST(ImageCompressed, TwiddleCopiesInRowOrderOrMortonOrderRepeatingTheSource)
{
    struct Case {
        const char* name;
        int width, height, sourceWidth, sourceHeight, bytes;
        bool twiddle;
        // Listed in the destination's memory order, so for twiddled cases the list follows Morton
        // positions, not rows. The vertical neighbour comes first: in a 2 x 2 square, texel 1 lies
        // below texel 0.
        std::vector<int> labels;  // source texel of each destination texel
    };
    const Case cases[] = {
        {"rows repeat a 2 x 2 source", 4, 4, 2, 2, 2, false, {0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3}},
        {"rows clip and repeat", 3, 3, 2, 4, 3, false, {0, 1, 0, 2, 3, 2, 4, 5, 4}},
        // Morton positions of a 4 x 4 image: texels 0..3 cover the first 2 x 2 square, 4..7 the one
        // below it; each square takes the whole twiddled 2 x 2 source.
        {"twiddled repeat of a 2 x 2 source", 4, 4, 2, 2, 2, true, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
        // A 2 x 4 source twiddles as two 2 x 2 squares, one above the other.
        {"twiddled oblong source", 2, 2, 2, 4, 1, true, {0, 1, 2, 3}},
        {"twiddled square from an oblong source",
         4,
         4,
         4,
         2,
         1,
         true,
         {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7}},
        {"twiddled oblong destination", 8, 2, 2, 2, 1, true, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
        {"twiddled 1 x 4 source", 2, 8, 1, 4, 4, true, {0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = TwiddleLabels(c.sourceWidth * c.sourceHeight, c.bytes);
        std::vector<uint8_t> destination(size_t(c.width) * c.height * c.bytes, 0);
        Texture_Twiddle(destination.data(), c.width, c.height, source.data(), c.sourceWidth, c.sourceHeight, c.bytes,
                        c.twiddle);
        std::vector<uint8_t> expected;
        for (int label : c.labels) {
            expected.push_back(uint8_t(label));
            // Adds nothing for one-byte texels, where the label is the whole texel.
            expected.insert(expected.end(), size_t(c.bytes - 1), 0xEE);
        }
        EXPECT_EQ(destination, expected);
    }
}

TEST(ImageCompressed, TwiddleRefusesBadSizesAndTwiddledSourcesThatAreNoPowerOfTwo)
{
    // Twelve texels fit both 3 x 4 and 4 x 3, so the two twiddled calls are refused for their
    // shape, not for a short source.
    const auto source = TwiddleLabels(12, 1);
    // 0x55 is neither a label (0 to 11) nor zero, so any write would show.
    std::vector<uint8_t> destination(16, 0x55);
    Texture_Twiddle(destination.data(), 4, 4, source.data(), 3, 4, 1, true);
    Texture_Twiddle(destination.data(), 4, 4, source.data(), 4, 3, 1, true);
    Texture_Twiddle(destination.data(), 0, 4, source.data(), 4, 3, 1, false);
    Texture_Twiddle(destination.data(), 4, 4, source.data(), 4, -3, 1, false);
    Texture_Twiddle(destination.data(), 4, 4, source.data(), 4, 3, 0, false);
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits; a size check on a wrapped product would
    // let it through.
    Texture_Twiddle(destination.data(), 65536, 65536, source.data(), 4, 3, 1, false);
    Texture_Twiddle(nullptr, 4, 4, source.data(), 4, 3, 1, false);
    Texture_Twiddle(destination.data(), 4, 4, nullptr, 4, 3, 1, false);
    EXPECT_EQ(destination, std::vector<uint8_t>(16, 0x55));
}

}  // namespace
