/*
 * Expands stored collision masks to one byte per pixel and makes new ones from frame pixels or
 * simple shapes. Bit rows and runs each have their own expander, while SpriteMask_BuildSet calls
 * SpriteMask_Build per frame and may fold the first mask into the later ones. Every mask is sized
 * through PixelCount, so a frame with no area gives an empty mask. Nothing is kept between calls.
 */
#include "Sprite/Sprite_Mask.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Graphics_Interface.h"

namespace {

// Widens before multiplying so that large sizes do not overflow int32_t.
size_t PixelCount(int32_t width, int32_t height)
{
    return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
}

// Whether a box pixel lies inside the shape. The shape is centred on the box's middle and
// measured at pixel centres, so even-sized boxes give symmetric shapes (for odd sizes this is the
// same as measuring from the middle pixel).
bool InsideShape(int32_t kind, const IntRect& box, int32_t x, int32_t y)
{
    // Box edges are inclusive, hence the + 1. For a box from 0 to 3, rx is 2, and the outer pixels
    // get u = (0.5 - 2) / 2 = -0.75 and 0.75.
    const double rx = (static_cast<double>(box.right) - box.left + 1) / 2;
    const double ry = (static_cast<double>(box.bottom) - box.top + 1) / 2;
    // An inverted or empty box has a radius of zero or less and must be turned away before the
    // divisions.
    if (!(rx > 0 && ry > 0))
        return false;
    const double u = (x + 0.5 - (box.left + rx)) / rx;
    const double v = (y + 0.5 - (box.top + ry)) / ry;
    // In a 4 x 4 box the corner gives 0.5625 + 0.5625 = 1.125 and falls outside.
    if (kind == kMaskEllipse)
        return u * u + v * v < 1;
    return std::fabs(u) + std::fabs(v) < 1;
}

}  // namespace

uint64_t SpriteMask_BitBytes(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        return 0;
    return (static_cast<uint64_t>(width) + 7) / 8 * static_cast<uint64_t>(height);
}

SpriteMask SpriteMask_FromBits(const uint8_t* bits, int32_t width, int32_t height)
{
    SpriteMask mask(PixelCount(width, height), 0);
    const size_t rowBytes = (static_cast<size_t>(std::max(width, 0)) + 7) / 8;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + static_cast<size_t>(y) * rowBytes;
        uint8_t* out = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // Bits run from high to low: pixel 10 is bit 5 of the row's byte 1.
        for (int32_t x = 0; x < width; ++x)
            out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return mask;
}

SpriteMask SpriteMask_FromRuns(const uint8_t* runs, size_t length, int32_t width, int32_t height)
{
    SpriteMask mask(PixelCount(width, height), 0);
    size_t at = 0;
    for (size_t i = 0; i < length && at < mask.size(); ++i) {
        // The count is cut to the pixels left. Byte 0x83 writes 4 solid pixels, 0x05 writes 6
        // empty ones.
        const size_t count = std::min<size_t>((runs[i] & 0x7F) + 1u, mask.size() - at);
        std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(at), count, static_cast<uint8_t>(runs[i] >> 7));
        at += count;
    }
    return mask;
}

void SpriteMask_Build(SpriteMask& out, const SpriteMask* merge, const SpriteFramePixels& frame, int32_t kind,
                      uint32_t tolerance, const IntRect& box)
{
    const int32_t width = std::max(frame.width, 0);
    const int32_t height = std::max(frame.height, 0);
    out.assign(PixelCount(width, height), 0);
    if (kind == kMaskPrecise && frame.pixels != nullptr) {
        // The alpha is compared in place in the top byte, without a shift: alpha 1 counts as
        // 0x01000000.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = (frame.pixels[i] & 0xFF000000u) > tolerance ? 1 : 0;
    } else if (kind == kMaskRectangle || kind == kMaskEllipse || kind == kMaskDiamond) {
        // Clipping keeps the writes inside the mask; the shape test still uses the whole box, so a
        // clipped ellipse is cut off, not squeezed.
        for (int32_t y = std::max(box.top, 0); y <= std::min(box.bottom, height - 1); ++y) {
            for (int32_t x = std::max(box.left, 0); x <= std::min(box.right, width - 1); ++x) {
                if (kind == kMaskRectangle || InsideShape(kind, box, x, y))
                    out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
            }
        }
    }
    if (merge != nullptr && merge->size() == out.size()) {
        for (size_t i = 0; i < out.size(); ++i)
            out[i] |= (*merge)[i];
    }
}

std::vector<SpriteMask> SpriteMask_BuildSet(const std::vector<SpriteFramePixels>& frames, bool separate, int32_t kind,
                                            uint32_t tolerance, const IntRect& box)
{
    std::vector<SpriteMask> masks(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // The vector has its full size from the start, so the pointer to mask 0 stays valid
        // through the loop.
        const SpriteMask* merge = separate || i == 0 ? nullptr : &masks[0];
        SpriteMask_Build(masks[i], merge, frames[i], kind, tolerance, box);
    }
    return masks;
}
