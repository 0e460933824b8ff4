/*
 * Checks that ScaleTextureRGB averages 2 x 2 source blocks channel by channel and refuses unusable
 * sizes or pointers.
 */
#include "Graphics_API/Image_Scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImageScale, HalvingAveragesEachTwoByTwoBlock)
{
    // 4 x 2 source: two blocks whose channels average to known values.
    std::vector<uint32_t> pixels = {0x04080C10u, 0x00000000u, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                    0x04080C10u, 0x00000000u, 0xFFFFFFFFu, 0xFBFFFFFFu};
    // The first block's alpha is (4 + 0 + 4 + 0) / 4 = 2; the second's is (3 * 255 + 251) / 4 =
    // 254, or 0xFE.
    ASSERT_TRUE(ScaleTextureRGB(2, 1, pixels.data(), 4, 2, pixels.data()));  // in place
    EXPECT_EQ(pixels[0], 0x02040608u);
    EXPECT_EQ(pixels[1], 0xFEFFFFFFu);
}

TEST(ImageScale, BlocksReachingOutsideTheSourceAreRefused)
{
    std::vector<uint32_t> source(9, 0x11223344u);
    std::vector<uint32_t> destination(9, 0);
    // A third column of blocks would need source columns 4 and 5 of 3.
    EXPECT_FALSE(ScaleTextureRGB(3, 3, destination.data(), 3, 3, source.data()));
    EXPECT_FALSE(ScaleTextureRGB(0, 1, destination.data(), 3, 3, source.data()));
    EXPECT_FALSE(ScaleTextureRGB(1, 1, nullptr, 3, 3, source.data()));
    EXPECT_EQ(destination, std::vector<uint32_t>(9, 0));
    EXPECT_TRUE(ScaleTextureRGB(1, 1, destination.data(), 3, 3, source.data()));
    EXPECT_EQ(destination[0], 0x11223344u);
}

}  // namespace
