/*
 * Scans a frame's alpha for its opaque bounds and packs collision masks at one bit per pixel. Both
 * mask builders start from zeroed rows and set bits through the same helper, so their layouts
 * agree.
 */
#include "packgame/Pack_Mask.h"

#include <algorithm>

namespace packgame {

namespace {

size_t RowBytes(int width)
{
    return (static_cast<size_t>(width) + 7) / 8;
}

void SetBit(std::vector<uint8_t>& bits, int width, int x, int y)
{
    // The leftmost pixel is the highest bit: x = 10 falls in byte 1 of its row with mask 0x20.
    bits[y * RowBytes(width) + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
}

}  // namespace

bool Pack_OpaqueBounds(const SPackImage& image, SPackBox& box)
{
    bool found = false;
    // Starts inside out, so the first opaque pixel sets all four sides.
    SPackBox bounds{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Alpha(x, y) == 0)
                continue;
            found = true;
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
    }
    if (found)
        box = bounds;
    return found;
}

std::vector<uint8_t> Pack_AlphaMaskBits(const SPackImage& image)
{
    std::vector<uint8_t> bits(RowBytes(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Alpha(x, y) != 0)
                SetBit(bits, image.width, x, y);
        }
    }
    return bits;
}

std::vector<uint8_t> Pack_BoxMaskBits(int width, int height, const SPackBox& box)
{
    std::vector<uint8_t> bits(RowBytes(width) * height, 0);
    // A box wholly outside the frame leaves these loops empty and the mask zero. With width 8, a
    // box from -2 to 3 gives 0xF0 in each row it covers.
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, height - 1); ++y) {
        for (int x = std::max(box.left, 0); x <= std::min(box.right, width - 1); ++x)
            SetBit(bits, width, x, y);
    }
    return bits;
}

}  // namespace packgame
