/*
 * Checks the conversion of a colour with red in its lowest byte, plus an alpha from 0 to 1, to a
 * word with alpha on top and blue lowest, and the same exchange done in place on pixel bytes.
 */
#include "Graphics/Graphics_Interface.h"
#include "Function/Function_MediaInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(ColourToARGB, SwapsRedAndBlueAndLimitsAlpha)
{
    struct Case {
        uint32_t colour;
        double alpha;
        uint32_t argb;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0x0000FF, 1.0, 0xFFFF0000},    // red
        {0xFF0000, 1.0, 0xFF0000FF},    // blue
        {0x00FF00, 0.0, 0x0000FF00},    // green, transparent
        {0x123456, 0.5, 0x7F563412},    // 127.5 truncates
        {0xAB123456, 1.0, 0xFF563412},  // top byte ignored
        {0xFFFFFF, 2.0, 0xFFFFFFFF},   {0xFFFFFF, -0.5, 0x00FFFFFF},  {0xFFFFFF, nan, 0x00FFFFFF},
        {0xFFFFFF, 1e300, 0xFFFFFFFF}, {0x000000, 0.999, 0xFE000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourToARGB(c.colour, c.alpha), c.argb) << std::hex << c.colour << " alpha " << c.alpha;
}

TEST(SwapRedBlue, SwapsBytesZeroAndTwoOfEveryPixel)
{
    // Three pixels of four bytes, then a byte that belongs to none of them: the 99 must survive,
    // and so must each fourth byte.
    uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99};
    SwapRedBlue(pixels, 3, 1);
    const uint8_t expected[] = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 99};
    for (size_t i = 0; i < sizeof(pixels); ++i)
        EXPECT_EQ(pixels[i], expected[i]) << "byte " << i;
}

TEST(SwapRedBlue, IgnoresEmptyAndNegativeSizes)
{
    uint8_t pixel[] = {1, 2, 3, 4};
    SwapRedBlue(pixel, 0, 1);
    SwapRedBlue(pixel, 1, -1);
    // The null buffer comes with a positive size, so the pointer needs its own check.
    SwapRedBlue(nullptr, 4, 4);
    EXPECT_EQ(pixel[0], 1);
    EXPECT_EQ(pixel[2], 3);
}
