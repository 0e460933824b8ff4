#include "Support/Support_Colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TEST(ColourTriple, OrderAndPacking)
{
    ColourTriple t{};
    Colour_MakeTriple(t, 1, 2, 3);
    EXPECT_EQ(t, (ColourTriple{1, 2, 3}));
    EXPECT_EQ(Colour_FromTriple(t), 0x010203u);
    Colour_MakeTripleReversed(t, 1, 2, 3);
    EXPECT_EQ(t, (ColourTriple{3, 2, 1}));
    EXPECT_EQ(Colour_FromTriple(t), 0x030201u);
}

TEST(ColourHSV, ConversionTable)
{
    // colour, its HSV triple, and the colour that triple converts back to.
    struct Case {
        uint32_t colour;
        ColourTriple hsv;
        uint32_t back;
    } const cases[] = {
        {0x0000FF, {0, 255, 255}, 0x0000FF},    // red
        {0x00FF00, {85, 255, 255}, 0x00FF00},   // green: 120 degrees is 85
        {0xFF0000, {170, 255, 255}, 0xFF0000},  // blue: 170.5 truncates to 170
        {0x00FFFF, {43, 255, 255}, 0x00FFFC},   // yellow: 42.5 + 0.5; back through hue 60.7
        {0xFFFF00, {128, 255, 255}, 0xFFFC00},  // cyan: 180 degrees; back through hue 180.7
        {0xFF00FF, {213, 255, 255}, 0xFC00FF},  // magenta: 300 degrees
        {0x000000, {0, 0, 0}, 0x000000},        // black
        {0x808080, {0, 0, 128}, 0x808080},      // grey: no saturation, hue 0
        {0xFFFFFF, {0, 0, 255}, 0xFFFFFF},      // white
        {0x000080, {0, 255, 128}, 0x000080},    // dark red
        {0xAB000080, {0, 255, 128}, 0x000080},  // the top byte plays no part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Colour_ToHSV(c.colour), c.hsv) << std::hex << c.colour;
        EXPECT_EQ(Colour_FromHSV(c.hsv), c.back) << std::hex << c.colour;
    }
    EXPECT_EQ(Colour_FromHSV({255, 255, 255}), 0x0000FFu);  // hue 255 is 360 degrees, taken as 0
    EXPECT_EQ(Colour_FromHSV({42, 0, 200}), 0xC8C8C8u);     // no saturation: grey of the value
}

TEST(ColourHSV, EveryHueStaysInRange)
{
    for (int hue = 0; hue < 256; ++hue) {
        const uint32_t colour = Colour_FromHSV({static_cast<uint8_t>(hue), 255, 255});
        EXPECT_EQ(colour & 0xFF000000u, 0u) << hue;
        const ColourTriple back = Colour_ToHSV(colour);
        const int step = std::abs(back[0] - hue);
        EXPECT_LE(std::min(step, 256 - step), 1) << hue;  // within a step, round the circle
        EXPECT_EQ(back[1], 255) << hue;
        EXPECT_EQ(back[2], 255) << hue;
    }
}

// Amounts outside 0..1 extrapolate; every channel is clamped to 0..255 (never wrapped round).
TEST(ColourMerge, BlendsRoundsHalvesToEvenAndClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        uint32_t c1;
        uint32_t c2;
        double amount;
        uint32_t merged;
    } const cases[] = {
        {0x000000, 0xFFFFFF, 0.5, 0x808080},  // 127.5 rounds to 128
        {0x102030, 0x405060, 0.0, 0x102030},
        {0x102030, 0x405060, 1.0, 0x405060},
        {0x000000, 0x010301, 0.5, 0x000200},  // 0.5 -> 0 and 1.5 -> 2: halves to even
        {0x000064, 0x0000C8, 1.5, 0x0000FA},  // extrapolation inside the range: 250
        {0x000000, 0xFFFFFF, 2.0, 0xFFFFFF},  // 510 clamps to 255 (wrapping would give 0xFEFEFE)
        {0xFFFFFF, 0x000000, 2.0, 0x000000},  // -255 clamps to 0
        {0x000000, 0xFFFFFF, -0.5, 0x000000},
        {0x204060, 0x604020, -1.0, 0x0040A0},  // red 192 - 32, green 64, blue 64 - 96 clamps
        {0x000000, 0xFFFFFF, inf, 0xFFFFFF},
        {0x000000, 0xFFFFFF, -inf, 0x000000},
        {0xFF123456, 0xFF123456, 0.3, 0x123456},  // top bytes dropped
        {0x123456, 0x654321, nan, 0x123456},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colour_Merge(c.c1, c.c2, c.amount), c.merged) << std::hex << c.c1 << " " << c.c2 << " " << c.amount;
}

}  // namespace
