/*
 * Shrinks a 32-bit image by giving each destination pixel the mean of a 2 x 2 source block.
 * Fixed-point steps pick the block's top-left corner and the fraction is dropped, so larger
 * reductions skip source pixels.
 */
#include "Graphics_API/Image_Scale.h"

#include <cstddef>

namespace {

// 16.16 fixed-point step from destination to source positions.
int64_t Step(int32_t sourceSize, int32_t size)
{
    // Widening to 64 bits keeps the shift from overflowing. From 100 to 30 the step is 218453,
    // about 3.33.
    return (int64_t{sourceSize} << 16) / size;
}

// Mean of four pixels, channel by channel.
uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Four channels add up to at most 1020, so the quotient stays within 8 bits; it rounds
        // down.
        const uint32_t sum =
            ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        result |= (sum >> 2) << shift;
    }
    return result;
}

}  // namespace

bool ScaleTextureRGB(int32_t width, int32_t height, uint32_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                     const uint32_t* source)
{
    if (destination == nullptr || source == nullptr || width < 1 || height < 1 || sourceWidth < 1 || sourceHeight < 1)
        return false;
    // Equal sizes are refused: from 4 to 4 the last block starts at 3 and would need column 4.
    // From 4 to 3 it starts at 2 and fits.
    const int64_t stepX = Step(sourceWidth, width);
    const int64_t stepY = Step(sourceHeight, height);
    // The last block read starts at the largest position; it and its neighbours must be inside.
    if (((stepX * (width - 1)) >> 16) + 1 >= sourceWidth || ((stepY * (height - 1)) >> 16) + 1 >= sourceHeight)
        return false;
    for (int32_t y = 0; y < height; ++y) {
        const size_t sy = static_cast<size_t>((stepY * y) >> 16);
        const uint32_t* above = source + sy * static_cast<size_t>(sourceWidth);
        const uint32_t* below = above + sourceWidth;
        uint32_t* out = destination + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            const size_t sx = static_cast<size_t>((stepX * x) >> 16);
            out[x] = Average(above[sx], above[sx + 1], below[sx], below[sx + 1]);
        }
    }
    return true;
}
