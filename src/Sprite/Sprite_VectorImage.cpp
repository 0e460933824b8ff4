// Images of vector sprites made without a decoder: gradient texels and palette or raw bitmaps.
#include <algorithm>
#include <cmath>

#include "Sprite/Sprite_Vector.h"

namespace {

// Blends the four channels separately. The weight must lie in 0..256, since a larger one would
// wrap the unsigned subtraction; 256 gives exactly `to`. Mixing 100 and 200 at weight 64 gives
// (19200 + 12800) >> 8 = 125.
uint32_t Mix(uint32_t from, uint32_t to, uint32_t weight)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (from >> shift) & 0xFF;
        const uint32_t b = (to >> shift) & 0xFF;
        // One sum, so that a channel both stops share keeps its value.
        result |= ((a * (256 - weight) + b * weight) >> 8) << shift;
    }
    return result;
}

// Bytes red, green, blue, alpha as an ARGB word.
uint32_t Argb(const uint8_t* rgba)
{
    // Each byte is widened before its shift, as shifting a promoted int by 24 could reach the sign
    // bit.
    return static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
           static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}

}  // namespace

uint32_t VectorGradient_ColourAt(const VectorFillStyle& gradient, int32_t ratio)
{
    const std::vector<VectorGradientStop>& stops = gradient.stops;
    if (stops.empty())
        return 0;
    ratio = std::clamp(ratio, 0, 255);
    if (ratio <= stops.front().ratio)
        return stops.front().colour;
    // Expects the stops in ascending order and uses the first pair whose upper ratio reaches the
    // wanted one. If two stops share ratio 100, then 100 gives the earlier one's colour and 101
    // starts from the later one.
    for (size_t i = 1; i < stops.size(); ++i) {
        const int32_t low = stops[i - 1].ratio;
        const int32_t high = stops[i].ratio;
        if (ratio > high)
            continue;
        // The weight out of 256, rounded to nearest so that a half-way ratio mixes evenly.
        const int32_t weight = high > low ? ((ratio - low) * 512 / (high - low) + 1) / 2 : 0;
        // Between stops at 100 and 200, ratio 150 gives (50 * 512 / 100 + 1) / 2 = 128, an even
        // mix.
        return Mix(stops[i - 1].colour, stops[i].colour, static_cast<uint32_t>(std::min(weight, 256)));
    }
    return stops.back().colour;
}

std::vector<uint32_t> VectorGradient_Texels(const VectorFillStyle& gradient, int32_t* width, int32_t* height)
{
    std::vector<uint32_t> texels;
    // Kind 1 is radial; any other value falls through to the linear strip.
    if (gradient.gradientKind == 1) {
        *width = *height = 64;
        texels.resize(64 * 64);
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const double distance = std::hypot(x - 31.0, y - 31.0);
                // Texel (46, 31) is 15 from the centre and gets ratio 123, while the corner (0, 0)
                // would reach about 360 and is held at 255.
                texels[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)] =
                    VectorGradient_ColourAt(gradient, static_cast<int32_t>(std::min(distance / 31 * 255, 255.0)));
            }
        }
        return texels;
    }
    *width = 256;
    *height = 1;
    texels.resize(256);
    for (int32_t i = 0; i < 256; ++i)
        texels[static_cast<size_t>(i)] = VectorGradient_ColourAt(gradient, i);
    return texels;
}

bool VectorBitmap_DecodePixels(const VectorBitmap& bitmap, std::vector<uint32_t>* pixels)
{
    const uint64_t count = static_cast<uint64_t>(bitmap.width) * bitmap.height;
    const uint8_t* a = bitmap.blocks[0];
    switch (bitmap.format) {
    case 5:
    case 8: {
        // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8, and the last 3 are
        // skipped.
        const uint64_t rowBytes = (static_cast<uint64_t>(bitmap.width) + 3) / 4 * 4;
        const uint32_t paletteSize = bitmap.lengths[2] / 4;
        if (rowBytes * bitmap.height > bitmap.lengths[0] || (count != 0 && bitmap.blocks[2] == nullptr))
            return false;
        // The check above ensures that the block holds at least one byte per pixel, so the
        // allocation stays in proportion to the data.
        pixels->resize(static_cast<size_t>(count));
        for (uint32_t y = 0; y < bitmap.height; ++y) {
            for (uint32_t x = 0; x < bitmap.width; ++x) {
                const uint8_t index = a[y * rowBytes + x];
                // Only whole 4-byte palette entries count, so 1023 bytes give 255 entries and
                // index 255 fails. Pixels decoded before the failure remain in the output, so
                // callers must ignore it on false.
                if (index >= paletteSize)
                    return false;
                (*pixels)[static_cast<size_t>(y) * bitmap.width + x] = Argb(bitmap.blocks[2] + 4 * index);
            }
        }
        return true;
    }
    case 6:
    case 7:
    case 9:
        if (count * 4 > bitmap.lengths[0])
            return false;
        pixels->resize(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i)
            (*pixels)[static_cast<size_t>(i)] = Argb(a + 4 * i);
        return true;
    default:
        return false;
    }
}
