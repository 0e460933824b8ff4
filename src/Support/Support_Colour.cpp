/*
 * Converts packed colours to hue, saturation and value bytes and back, and blends two colours
 * channel by channel. Both conversions work in floats from 0 to 1, with hue in degrees, and round
 * to bytes at the end, so a round trip can shift a colour slightly. The range is checked before
 * each narrowing to a byte, because converting an out-of-range floating value to an integer is
 * undefined.
 */
#include "Support/Support_Colour.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Channel(uint32_t colour, int index)
{
    return static_cast<uint8_t>(colour >> (8 * index));
}

// trunc(scaled + 0.5) clamped to a byte; NaN gives 0.
uint8_t RoundToByte(float scaled)
{
    const double rounded = scaled + 0.5;
    // Written as a negated comparison because any comparison with NaN is false, which sends NaN to
    // 0 as well.
    if (!(rounded >= 0.0))
        return 0;
    return rounded >= 255.0 ? 255 : static_cast<uint8_t>(rounded);
}

uint8_t ClampToByte(double value)
{
    if (!(value >= 0.0))
        return 0;
    return value >= 255.0 ? 255 : static_cast<uint8_t>(value);
}

uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(green) << 8 | red;
}

}  // namespace

void Colour_MakeTriple(ColourTriple& triple, uint8_t first, uint8_t second, uint8_t third)
{
    triple = {first, second, third};
}

void Colour_MakeTripleReversed(ColourTriple& triple, uint8_t first, uint8_t second, uint8_t third)
{
    triple = {third, second, first};
}

uint32_t Colour_FromTriple(const ColourTriple& triple)
{
    // The first byte lands in bits 16 to 23, the blue place of a packed colour, whereas Pack puts
    // its first argument in the lowest bits.
    return static_cast<uint32_t>(triple[0]) << 16 | static_cast<uint32_t>(triple[1]) << 8 | triple[2];
}

ColourTriple Colour_ToHSV(uint32_t colour)
{
    const float r = static_cast<float>(Channel(colour, 0) / 255.0);
    const float g = static_cast<float>(Channel(colour, 1) / 255.0);
    const float b = static_cast<float>(Channel(colour, 2) / 255.0);
    const float max = std::fmax(r, std::fmax(g, b));
    const float min = std::fmin(r, std::fmin(g, b));
    float h = 0.0f;
    float s = 0.0f;
    if (max != 0.0f) {
        s = static_cast<float>((static_cast<double>(max) - min) / max);
        // A saturation other than 0 means max and min differ, so the division by d is safe. Greys
        // keep hue 0.
        if (s != 0.0f) {
            const float d = max - min;
            // Exact comparison works since fmax returns one of its arguments unchanged. The
            // largest channel picks the base angle: red 0, green 120, blue 240.
            if (r == max)
                h = static_cast<float>((static_cast<double>(g) - b) * 60 / d);
            else if (g == max)
                h = static_cast<float>((static_cast<double>(b) - r) * 60 / d + 120);
            else
                h = static_cast<float>((static_cast<double>(r) - g) * 60 / d + 240);
            // Happens when red is largest and blue exceeds green: r = 1, g = 0, b = 0.5 gives -30,
            // which becomes 330.
            if (h < 0.0f)
                h += 360.0f;
        }
    }
    return {RoundToByte(h * 255.0f / 360.0f), RoundToByte(s * 255.0f), RoundToByte(max * 255.0f)};
}

uint32_t Colour_FromHSV(const ColourTriple& hsv)
{
    const float s = hsv[1] / 255.0f;
    const float v = hsv[2] / 255.0f;
    float red = v, green = v, blue = v;
    if (s != 0.0f) {
        float h = hsv[0] * 360.0f / 255.0f;
        // Hue byte 255 stands for 360 degrees, the same as 0, and wrapping it keeps the sector
        // within 0 to 5.
        if (h >= 360.0f)
            h = 0.0f;
        h /= 60.0f;
        // The triple 85, 255, 255 is 120 degrees, so sector 2 with f = 0. Then p and t are 0 and v
        // is 1, which gives pure green.
        const int sector = static_cast<int>(h);
        const float f = h - static_cast<float>(sector);
        const float p = (1.0f - s) * v;
        const float q = (1.0f - f * s) * v;
        const float t = (1.0f - (1.0f - f) * s) * v;
        switch (sector) {
        case 0:
            red = v, green = t, blue = p;
            break;
        case 1:
            red = q, green = v, blue = p;
            break;
        case 2:
            red = p, green = v, blue = t;
            break;
        case 3:
            red = p, green = q, blue = v;
            break;
        case 4:
            red = t, green = p, blue = v;
            break;
        default:
            red = v, green = p, blue = q;
            break;
        }
    }
    return Pack(RoundToByte(red * 255.0f), RoundToByte(green * 255.0f), RoundToByte(blue * 255.0f));
}

uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, double amount)
{
    // NaN would pass through the clamp below. The mask clears the top byte, as Pack does on the
    // normal path.
    if (std::isnan(amount))
        return colour1 & 0xFFFFFF;
    amount = std::clamp(amount, -1e9, 1e9);  // infinities extrapolate as far as any amount can
    const float keep = static_cast<float>(1.0 - amount);
    uint8_t channels[3];
    for (int i = 0; i < 3; ++i)
        channels[i] =
            ClampToByte(std::nearbyint(Channel(colour1, i) * static_cast<double>(keep) + Channel(colour2, i) * amount));
    return Pack(channels[0], channels[1], channels[2]);
}
