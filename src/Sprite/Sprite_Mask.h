// Collision masks: width x height bytes, row-major, 1 where the frame is solid. Made from the bit
// rows of the sprite chunk, from the run-length form of vector sprites, or from frame pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IntRect;

using SpriteMask = std::vector<uint8_t>;

// Kinds of masks made from frames.
enum SpriteMaskKind : int32_t {
    kMaskPrecise = 0,  // solid where the pixel's alpha passes the tolerance
    kMaskRectangle = 1,
    kMaskEllipse = 2,
    kMaskDiamond = 3,
};

// 32-bit frame pixels (0xAARRGGBB words), row-major, width x height of them.
struct SpriteFramePixels {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// Bytes of one mask stored as bit rows: height rows of (width + 7) / 8 bytes; 0 for a negative size.
uint64_t SpriteMask_BitBytes(int32_t width, int32_t height);
// Expands bit rows (pixel 0 of a row in bit 7 of its first byte, a set bit solid).
SpriteMask SpriteMask_FromBits(const uint8_t* bits, int32_t width, int32_t height);
// Expands runs: each byte is (byte & 0x7F) + 1 pixels of value byte >> 7, in row order. Runs past
// width x height are ignored; pixels the runs do not reach stay 0.
SpriteMask SpriteMask_FromRuns(const uint8_t* runs, size_t length, int32_t width, int32_t height);
// Fills `out` (width x height of the frame) by kind inside `box` (clipped to the frame): precise
// sets a pixel when (pixel & 0xFF000000) > tolerance; rectangle every box pixel; ellipse and
// diamond the box pixels inside the shape; other kinds nothing. Then the solid pixels of `merge`
// (when given, the same size) are set too.
void SpriteMask_Build(SpriteMask& out, const SpriteMask* merge, const SpriteFramePixels& frame, int32_t kind,
                      uint32_t tolerance, const IntRect& box);
// The masks of a set of frames of one size: with `separate` each frame its own; without, mask 0
// from frame 0 and every later mask from its frame merged with mask 0.
std::vector<SpriteMask> SpriteMask_BuildSet(const std::vector<SpriteFramePixels>& frames, bool separate, int32_t kind,
                                            uint32_t tolerance, const IntRect& box);
