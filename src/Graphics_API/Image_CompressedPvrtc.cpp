// PVRTC: 8-byte blocks of 4 x 4 pixels (4 bpp) or 8 x 4 pixels (2 bpp), in Morton order over a
// power-of-two grid of at least 2 x 2 blocks. A block is a little-endian modulation word followed by
// a little-endian colour word: bit 31 and bit 15 mark colours B and A opaque (5-5-5, A with a
// 4-bit blue) or translucent (3-bit alpha and 4-4-4, A with a 3-bit blue), bit 0 is the mode bit.
// Each pixel blends the two colour images, each upscaled bilinearly from the block centres, by its
// modulation weight in eighths.
#include "Graphics_API/Image_Compressed.h"

#include "Graphics_API/Image_CompressedShared.h"

#include <algorithm>

namespace {

// A colour with red, green and blue in 5 bits and alpha in 4.
struct PvrtcColour {
    int channel[4];
};

struct PvrtcBlock {
    uint32_t modulation;
    PvrtcColour a;
    PvrtcColour b;
    bool modeBit;
};

// Modulation of one pixel: the weight of colour B in eighths, and whether it is punched through.
struct PvrtcWeight {
    int eighths;
    bool punchThrough;
};

// How the unstored pixels of a 2-bpp block in the checkerboard mode take their value.
enum class PvrtcFill { Both, Horizontal, Vertical };

struct PvrtcImage {
    const uint8_t* data;
    bool twoBpp;
    bool wrap;
    int blockWidth;
    int64_t blocksX;
    int64_t blocksY;
};

constexpr int kPvrtcBlockHeight = 4;
constexpr int kPvrtcStoredEighths[4] = {0, 3, 5, 8};

int64_t PvrtcGridSide(int64_t pixels, int blockSize)
{
    const int64_t blocks = (pixels + blockSize - 1) / blockSize;
    int64_t side = 2;
    while (side < blocks)
        side *= 2;
    return side;
}

uint32_t PvrtcReadLittle(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

int PvrtcWiden(int value, int bits, int toBits)
{
    const int shift = toBits - bits;
    return (value << shift) | (value >> (bits - shift));
}

// Colour from its 15 bits (B: bits 0..14 of `field`; A: bits 1..14 with a shorter blue).
PvrtcColour PvrtcUnpackColour(uint32_t field, bool opaque, bool isA)
{
    PvrtcColour colour{};
    const int blueBits = isA ? (opaque ? 4 : 3) : (opaque ? 5 : 4);
    const int blue = static_cast<int>((field >> (isA ? 1 : 0)) & ((1u << blueBits) - 1));
    if (opaque) {
        colour.channel[0] = static_cast<int>((field >> 10) & 0x1F);
        colour.channel[1] = static_cast<int>((field >> 5) & 0x1F);
        colour.channel[2] = PvrtcWiden(blue, blueBits, 5);
        colour.channel[3] = 0xF;
    } else {
        colour.channel[0] = PvrtcWiden(static_cast<int>((field >> 8) & 0xF), 4, 5);
        colour.channel[1] = PvrtcWiden(static_cast<int>((field >> 4) & 0xF), 4, 5);
        colour.channel[2] = PvrtcWiden(blue, blueBits, 5);
        colour.channel[3] = static_cast<int>((field >> 12) & 7) << 1;
    }
    return colour;
}

// The block at grid position (bx, by), which may lie past an edge.
PvrtcBlock PvrtcBlockAt(const PvrtcImage& image, int64_t bx, int64_t by)
{
    if (image.wrap) {
        bx = ((bx % image.blocksX) + image.blocksX) % image.blocksX;
        by = ((by % image.blocksY) + image.blocksY) % image.blocksY;
    } else {
        bx = std::clamp<int64_t>(bx, 0, image.blocksX - 1);
        by = std::clamp<int64_t>(by, 0, image.blocksY - 1);
    }
    const uint8_t* bytes = image.data + Compressed_MortonIndex(bx, by, image.blocksX, image.blocksY) * 8;
    const uint32_t colours = PvrtcReadLittle(bytes + 4);
    PvrtcBlock block{};
    block.modulation = PvrtcReadLittle(bytes);
    block.b = PvrtcUnpackColour((colours >> 16) & 0x7FFF, (colours >> 31) != 0, false);
    block.a = PvrtcUnpackColour(colours & 0x7FFF, ((colours >> 15) & 1) != 0, true);
    block.modeBit = (colours & 1) != 0;
    return block;
}

int64_t PvrtcFloorDiv(int64_t value, int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// The modulation word of a 2-bpp checkerboard block with its fill rule taken out: the first stored
// pixel's low bit chooses a single direction, and the centre pixel's low bit which one; a pixel
// that gave up its low bit repeats its high bit there.
uint32_t PvrtcCheckerWord(uint32_t word, PvrtcFill* fill)
{
    *fill = PvrtcFill::Both;
    if ((word & 1) != 0) {
        *fill = (word & (1u << 20)) != 0 ? PvrtcFill::Vertical : PvrtcFill::Horizontal;
        word = (word & ~(1u << 20)) | ((word >> 1) & (1u << 20));
    }
    return (word & ~1u) | ((word >> 1) & 1);
}

// Weight of a pixel whose value the 2-bpp block at its position stores (every pixel in the direct
// mode, those with x + y even in the checkerboard mode).
int PvrtcStoredTwoBpp(const PvrtcImage& image, int64_t x, int64_t y)
{
    const int64_t bx = PvrtcFloorDiv(x, image.blockWidth);
    const int64_t by = PvrtcFloorDiv(y, kPvrtcBlockHeight);
    const int lx = static_cast<int>(x - bx * image.blockWidth);
    const int ly = static_cast<int>(y - by * kPvrtcBlockHeight);
    const PvrtcBlock block = PvrtcBlockAt(image, bx, by);
    if (!block.modeBit)
        return ((block.modulation >> (ly * 8 + lx)) & 1) != 0 ? 8 : 0;
    PvrtcFill fill = PvrtcFill::Both;
    const uint32_t word = PvrtcCheckerWord(block.modulation, &fill);
    return kPvrtcStoredEighths[(word >> (((ly * 8 + lx) / 2) * 2)) & 3];
}

PvrtcWeight PvrtcWeightAt(const PvrtcImage& image, int64_t x, int64_t y)
{
    const int64_t bx = x / image.blockWidth;
    const int64_t by = y / kPvrtcBlockHeight;
    const int lx = static_cast<int>(x - bx * image.blockWidth);
    const int ly = static_cast<int>(y - by * kPvrtcBlockHeight);
    const PvrtcBlock block = PvrtcBlockAt(image, bx, by);
    if (!image.twoBpp) {
        const int value = static_cast<int>((block.modulation >> ((ly * 4 + lx) * 2)) & 3);
        if (!block.modeBit)
            return {kPvrtcStoredEighths[value], false};
        constexpr int kPunchThroughEighths[4] = {0, 4, 4, 8};
        return {kPunchThroughEighths[value], value == 2};
    }
    if (!block.modeBit || ((lx + ly) & 1) == 0)
        return {PvrtcStoredTwoBpp(image, x, y), false};
    PvrtcFill fill = PvrtcFill::Both;
    PvrtcCheckerWord(block.modulation, &fill);
    // Neighbours two apart in x or y have the other parity, so their blocks store them.
    const int left = PvrtcStoredTwoBpp(image, x - 1, y);
    const int right = PvrtcStoredTwoBpp(image, x + 1, y);
    const int up = PvrtcStoredTwoBpp(image, x, y - 1);
    const int down = PvrtcStoredTwoBpp(image, x, y + 1);
    switch (fill) {
    case PvrtcFill::Horizontal:
        return {(left + right + 1) / 2, false};
    case PvrtcFill::Vertical:
        return {(up + down + 1) / 2, false};
    case PvrtcFill::Both:
        break;
    }
    return {(left + right + up + down + 2) / 4, false};
}

// Bytes red, green, blue, alpha of pixel (x, y).
void PvrtcDecodePixel(const PvrtcImage& image, int64_t x, int64_t y, uint8_t* out)
{
    const int halfBlock = image.blockWidth / 2;
    const int64_t bx = PvrtcFloorDiv(x - halfBlock, image.blockWidth);
    const int64_t by = PvrtcFloorDiv(y - kPvrtcBlockHeight / 2, kPvrtcBlockHeight);
    const int64_t fx = x - halfBlock - bx * image.blockWidth;
    const int64_t fy = y - kPvrtcBlockHeight / 2 - by * kPvrtcBlockHeight;
    const PvrtcBlock corners[4] = {PvrtcBlockAt(image, bx, by), PvrtcBlockAt(image, bx + 1, by),
                                   PvrtcBlockAt(image, bx, by + 1), PvrtcBlockAt(image, bx + 1, by + 1)};
    const int64_t weights[4] = {(image.blockWidth - fx) * (kPvrtcBlockHeight - fy), fx * (kPvrtcBlockHeight - fy),
                                (image.blockWidth - fx) * fy, fx * fy};
    const PvrtcWeight modulation = PvrtcWeightAt(image, x, y);
    // Colour A and B sums scale by the block area; the blend by 8.
    const int64_t scale = int64_t{image.blockWidth} * kPvrtcBlockHeight * 8;
    for (int channel = 0; channel < 4; ++channel) {
        int64_t a = 0;
        int64_t b = 0;
        for (int corner = 0; corner < 4; ++corner) {
            a += weights[corner] * corners[corner].a.channel[channel];
            b += weights[corner] * corners[corner].b.channel[channel];
        }
        const int64_t blended = a * (8 - modulation.eighths) + b * modulation.eighths;
        const int64_t full = (channel == 3 ? 15 : 31) * scale;
        out[channel] = static_cast<uint8_t>((blended * 255 + full / 2) / full);
    }
    if (modulation.punchThrough)
        out[3] = 0;
}

}  // namespace

void PVRTC_Decompress(const void* data, bool twoBpp, int32_t width, int32_t height, bool wrap, uint32_t* pixels)
{
    if (data == nullptr || pixels == nullptr || !Compressed_SizeFits(width, height, 4))
        return;
    PvrtcImage image{};
    image.data = static_cast<const uint8_t*>(data);
    image.twoBpp = twoBpp;
    image.wrap = wrap;
    image.blockWidth = twoBpp ? 8 : 4;
    image.blocksX = PvrtcGridSide(width, image.blockWidth);
    image.blocksY = PvrtcGridSide(height, kPvrtcBlockHeight);
    auto* out = reinterpret_cast<uint8_t*>(pixels);
    for (int64_t y = 0; y < height; ++y) {
        for (int64_t x = 0; x < width; ++x)
            PvrtcDecodePixel(image, x, y, out + (y * width + x) * 4);
    }
}

void PVRTC_DecompressImage(const void* data, bool twoBpp, int32_t width, int32_t height, uint32_t* pixels)
{
    PVRTC_Decompress(data, twoBpp, width, height, true, pixels);
}
