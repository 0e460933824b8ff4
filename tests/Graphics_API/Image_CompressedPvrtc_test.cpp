#include "Graphics_API/Image_Compressed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A block colour as the format stores it (translucent: alpha 3 bits, red, green 4, blue 4 or 3
// for colour A; opaque: red, green 5 bits, blue 5 or 4 for colour A).
struct PvrColour {
    bool opaque;
    int alpha, red, green, blue;
};

// A stored channel of `bits` bits widened to 5 by repeating its top bits, as the format does.
double PvrFive(int value, int bits)
{
    return bits == 5 ? value : bits == 4 ? value * 2 + value / 8 : value * 4 + value / 2;
}

// The colour in 8 bits a channel: channels widened to 5 bits (alpha from 3 to 4), then scaled to
// full range.
std::array<double, 4> PvrIdeal(const PvrColour& c, bool isA)
{
    const int colourBits = c.opaque ? 5 : 4;
    const int blueBits = colourBits - (isA ? 1 : 0);
    return {PvrFive(c.red, colourBits) * 255 / 31, PvrFive(c.green, colourBits) * 255 / 31,
            PvrFive(c.blue, blueBits) * 255 / 31, c.opaque ? 255.0 : c.alpha * 2 * 255 / 15.0};
}

uint32_t PvrField(const PvrColour& c, bool isA)
{
    const int blueShift = isA ? 1 : 0;
    if (c.opaque)
        return 0x8000u | uint32_t(c.red) << 10 | uint32_t(c.green) << 5 | uint32_t(c.blue) << blueShift;
    return uint32_t(c.alpha) << 12 | uint32_t(c.red) << 8 | uint32_t(c.green) << 4 | uint32_t(c.blue) << blueShift;
}

struct PvrBlock {
    uint32_t modulation;
    PvrColour a;
    PvrColour b;
    bool modeBit;
};

// Morton index over a power-of-two grid: y in the even bits, the longer side's extra bits on top.
size_t PvrMorton(int x, int y, int blocksX, int blocksY)
{
    size_t index = 0;
    int bit = 0;
    for (; (1 << bit) < blocksX && (1 << bit) < blocksY; ++bit)
        index |= size_t((y >> bit) & 1) << (2 * bit) | size_t((x >> bit) & 1) << (2 * bit + 1);
    return index | size_t((blocksX > blocksY ? x : y) >> bit) << (2 * bit);
}

// The data of a blocksX x blocksY grid, block (x, y) from `block`.
std::vector<uint8_t> PvrEncode(int blocksX, int blocksY, const std::function<PvrBlock(int, int)>& block)
{
    std::vector<uint8_t> data(size_t(blocksX) * blocksY * 8);
    for (int y = 0; y < blocksY; ++y) {
        for (int x = 0; x < blocksX; ++x) {
            const PvrBlock b = block(x, y);
            const uint32_t words[2] = {b.modulation, PvrField(b.b, false) << 16 | PvrField(b.a, true) | b.modeBit};
            uint8_t* at = data.data() + PvrMorton(x, y, blocksX, blocksY) * 8;
            for (int i = 0; i < 8; ++i)
                at[i] = uint8_t(words[i / 4] >> (8 * (i % 4)));
        }
    }
    return data;
}

std::vector<uint32_t> PvrDecode(const std::vector<uint8_t>& data, bool twoBpp, int width, int height, bool wrap)
{
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    PVRTC_Decompress(data.data(), twoBpp, width, height, wrap, pixels.data());
    return pixels;
}

uint8_t PvrByte(uint32_t pixel, int channel)
{
    uint8_t b[4];
    std::memcpy(b, &pixel, 4);
    return b[channel];
}

// Expects pixel to be within 1 of each ideal channel value.
void PvrExpectNear(uint32_t pixel, const std::array<double, 4>& ideal, int x, int y)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(PvrByte(pixel, c), ideal[c], 1.0) << "pixel " << x << "," << y << " channel " << c;
}

std::array<double, 4> PvrMix(const std::array<double, 4>& a, const std::array<double, 4>& b, double t)
{
    std::array<double, 4> out{};
    for (int c = 0; c < 4; ++c)
        out[c] = a[c] + (b[c] - a[c]) * t;
    return out;
}

const PvrColour kPvrRed{true, 0, 31, 0, 0};   // as colour A (4-bit blue)
const PvrColour kPvrBlue{true, 0, 0, 0, 31};  // as colour B
const PvrColour kPvrBlack{true, 0, 0, 0, 0};
const PvrColour kPvrWhiteA{true, 0, 31, 31, 15};
const PvrColour kPvrGlassA{false, 7, 15, 0, 7};   // translucent, 3-bit blue
const PvrColour kPvrClearB{false, 0, 0, 15, 15};  // translucent, alpha 0

TEST(ImageCompressedPvrtc, EqualFourBppBlocksBlendByTheModulationWeights)
{
    struct Case {
        bool punchThrough;
        PvrColour a, b;
        double eighths[4];  // colour B's share for modulation values 0..3
    };
    const Case cases[] = {
        {false, kPvrRed, kPvrBlue, {0, 3, 5, 8}},
        {true, kPvrRed, kPvrBlue, {0, 4, 4, 8}},
        {false, kPvrGlassA, kPvrClearB, {0, 3, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "punch-through " << c.punchThrough << " opaque " << c.a.opaque);
        // Modulation value (x + y) mod 4 in each block gives every value in every row.
        uint32_t modulation = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                modulation |= uint32_t((x + y) % 4) << ((y * 4 + x) * 2);
        const auto data = PvrEncode(2, 2, [&](int, int) { return PvrBlock{modulation, c.a, c.b, c.punchThrough}; });
        const auto pixels = PvrDecode(data, false, 8, 8, true);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int value = (x + y) % 4;
                auto ideal = PvrMix(PvrIdeal(c.a, true), PvrIdeal(c.b, false), c.eighths[value] / 8);
                if (c.punchThrough && value == 2)
                    ideal[3] = 0;
                PvrExpectNear(pixels[y * 8 + x], ideal, x, y);
            }
        }
    }
}

TEST(ImageCompressedPvrtc, EqualTwoBppBlocksTakeDirectOrCheckerboardModulation)
{
    // The checkerboard words store 3 (all of B) for the pixels of even rows and 0 for odd rows; the
    // first pixel's low bit and the centre pixel's low bit choose how the other pixels fill in.
    struct Case {
        const char* name;
        uint32_t word;
        bool modeBit;
        std::function<double(int x, int y)> eighths;
    };
    const uint32_t direct = 0xA5C30F01u;
    const Case cases[] = {
        {"direct", direct, false, [&](int x, int y) { return ((direct >> (y * 8 + x)) & 1) * 8.0; }},
        {"four neighbours", 0x00FF00FEu, true,
         [](int x, int y) { return (x + y) % 2 == 0 ? (y % 2 == 0 ? 8.0 : 0.0) : 4.0; }},
        {"left and right", 0x00EF00FFu, true, [](int, int y) { return y % 2 == 0 ? 8.0 : 0.0; }},
        {"up and down", 0x00FF00FFu, true, [](int x, int) { return x % 2 == 0 ? 8.0 : 0.0; }},
    };
    const auto black = PvrIdeal(kPvrBlack, true);
    const auto blue = PvrIdeal(kPvrBlue, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = PvrEncode(2, 2, [&](int, int) { return PvrBlock{c.word, kPvrBlack, kPvrBlue, c.modeBit}; });
        for (bool wrap : {true, false}) {
            const auto pixels = PvrDecode(data, true, 16, 8, wrap);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const double share = c.eighths(x % 8, y % 4) / 8;
                    PvrExpectNear(pixels[y * 16 + x], PvrMix(black, blue, share), x, y);
                }
            }
        }
    }
}

TEST(ImageCompressedPvrtc, ColoursRampBetweenBlockCentresWrappingOrClampedAtTheEdges)
{
    // Left blocks black, right blocks white: each row ramps from the left centre (x 2) to the right
    // one (x 6); past them it ramps back towards the other side, or stays, when clamped.
    const auto data = PvrEncode(2, 2, [](int x, int) {
        return PvrBlock{0, x == 0 ? kPvrBlack : kPvrWhiteA, kPvrBlack, false};
    });
    const double wrapped[8] = {0.5, 0.25, 0, 0.25, 0.5, 0.75, 1, 0.75};
    const double clamped[8] = {0, 0, 0, 0.25, 0.5, 0.75, 1, 1};
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrap" : "clamp");
        const auto pixels = PvrDecode(data, false, 8, 8, wrap);
        const double* share = wrap ? wrapped : clamped;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                PvrExpectNear(pixels[y * 8 + x],
                              PvrMix(PvrIdeal(kPvrBlack, true), PvrIdeal(kPvrWhiteA, true), share[x]), x, y);
    }
}

// Colour A of block (x, y): every block different.
PvrColour PvrGridColour(int x, int y)
{
    return {true, 0, (x * 13 + y * 7) % 32, (x * 5 + y * 19) % 32, (x * 3 + y * 11) % 16};
}

TEST(ImageCompressedPvrtc, UnequalBlocksInterpolateBilinearlyInMortonOrder)
{
    struct Case {
        bool twoBpp;
        int blocksX, blocksY;
    };
    const Case cases[] = {{false, 2, 2}, {false, 4, 2}, {false, 2, 4}, {true, 4, 2}, {true, 2, 8}};
    for (const Case& c : cases) {
        const int blockWidth = c.twoBpp ? 8 : 4;
        const int width = c.blocksX * blockWidth;
        const int height = c.blocksY * 4;
        const auto data = PvrEncode(c.blocksX, c.blocksY, [](int x, int y) {
            return PvrBlock{0, PvrGridColour(x, y), kPvrBlack, false};
        });
        for (bool wrap : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "twoBpp " << c.twoBpp << " " << width << "x" << height << " wrap " << wrap);
            const auto pixels = PvrDecode(data, c.twoBpp, width, height, wrap);
            auto colourAt = [&](int bx, int by) {
                if (wrap) {
                    bx = (bx + c.blocksX) % c.blocksX;
                    by = (by + c.blocksY) % c.blocksY;
                } else {
                    bx = std::clamp(bx, 0, c.blocksX - 1);
                    by = std::clamp(by, 0, c.blocksY - 1);
                }
                return PvrIdeal(PvrGridColour(bx, by), true);
            };
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Block b's colour sits at pixel b * size + size / 2.
                    const double u = (x - blockWidth / 2.0) / blockWidth;
                    const double v = (y - 2.0) / 4;
                    const int bx = int(std::floor(u));
                    const int by = int(std::floor(v));
                    const double fx = u - bx;
                    const double fy = v - by;
                    const auto top = PvrMix(colourAt(bx, by), colourAt(bx + 1, by), fx);
                    const auto bottom = PvrMix(colourAt(bx, by + 1), colourAt(bx + 1, by + 1), fx);
                    PvrExpectNear(pixels[y * width + x], PvrMix(top, bottom, fy), x, y);
                }
            }
        }
    }
}

TEST(ImageCompressedPvrtc, SmallAndOddSizesReadTheirWholeGridOfAtLeastTwoByTwoBlocks)
{
    // Each decode gets exactly the bytes of its grid, so a read past them would be caught.
    struct Case {
        bool twoBpp;
        int width, height;     // the small image
        int blocksX, blocksY;  // its grid
    };
    const Case cases[] = {
        {false, 4, 4, 2, 2}, {false, 1, 1, 2, 2}, {true, 8, 4, 2, 2}, {false, 12, 4, 4, 2}, {true, 17, 9, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "twoBpp " << c.twoBpp << " " << c.width << "x" << c.height);
        const auto data = PvrEncode(c.blocksX, c.blocksY, [](int x, int y) {
            return PvrBlock{0x9C3A61E4u * uint32_t(x + 3 * y + 1), PvrGridColour(x, y), PvrGridColour(y, x),
                            (x + y) % 2 == 1};
        });
        const int fullWidth = c.blocksX * (c.twoBpp ? 8 : 4);
        const auto full = PvrDecode(data, c.twoBpp, fullWidth, c.blocksY * 4, true);
        const auto small = PvrDecode(data, c.twoBpp, c.width, c.height, true);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(small[y * c.width + x], full[y * fullWidth + x]) << "pixel " << x << "," << y;
    }
}

TEST(ImageCompressedPvrtc, DecompressImageWrapsAtTheEdges)
{
    const auto data = PvrEncode(2, 2, [](int x, int y) {
        return PvrBlock{0x1B1B1B1Bu, PvrGridColour(x, y), kPvrBlue, y == 1};
    });
    std::vector<uint32_t> image(64, 0);
    PVRTC_DecompressImage(data.data(), false, 8, 8, image.data());
    EXPECT_EQ(image, PvrDecode(data, false, 8, 8, true));
    EXPECT_NE(image, PvrDecode(data, false, 8, 8, false));
}

TEST(ImageCompressedPvrtc, BadSizesAndPointersLeaveThePixelsAlone)
{
    const std::vector<uint8_t> data(32, 0xFF);
    std::vector<uint32_t> pixels(16, 0x12345678u);
    PVRTC_Decompress(nullptr, false, 4, 4, true, pixels.data());
    PVRTC_Decompress(data.data(), false, 4, 4, true, nullptr);
    PVRTC_Decompress(data.data(), true, 0, 4, true, pixels.data());
    PVRTC_Decompress(data.data(), false, 4, -1, false, pixels.data());
    PVRTC_Decompress(data.data(), false, 65536, 65536, false, pixels.data());
    PVRTC_DecompressImage(data.data(), true, -8, 4, pixels.data());
    EXPECT_EQ(pixels, std::vector<uint32_t>(16, 0x12345678u));
}

}  // namespace
