// Colour conversions between the engine's blue-green-red colour words and device pixel order.
#include "Support/Support_ColourWords.h"

#include <cstddef>

// Red moves up from the lowest byte and blue down to it: colour 0x00FF8040 with alpha 0.5 gives
// 0x7F4080FF, as 127.5 truncates to 127.
uint32_t ColourToARGB(uint32_t colour, double alpha)
{
    const double scaled = alpha * 255.0;
    uint32_t alphaByte = 0;
    if (scaled >= 255.0)
        alphaByte = 255;
    else if (scaled > 0.0)  // NaN and negative values stay 0
        alphaByte = static_cast<uint32_t>(scaled);
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    return (alphaByte << 24) | (red << 16) | (green << 8) | blue;
}

void SwapRedBlue(void* pixels, int32_t width, int32_t height)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    auto* p = static_cast<unsigned char*>(pixels);
    // Widened before multiplying, so a large size cannot overflow int32_t. The rows must be
    // packed, since the pointer steps from pixel to pixel without a row gap.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const unsigned char first = p[0];
        p[0] = p[2];
        p[2] = first;
    }
}
