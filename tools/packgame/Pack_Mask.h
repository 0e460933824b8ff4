// Bounding boxes and collision masks of sprite frames, from the frames' alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "packgame/Pack_Image.h"

namespace packgame {

// Inclusive pixel box.
struct SPackBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The smallest box holding every pixel whose alpha is not 0; false when the image has none.
bool Pack_OpaqueBounds(const SPackImage& image, SPackBox& box);
// A mask as the sprite chunk stores it: height rows of (width + 7) / 8 bytes, pixel 0 of a row in
// bit 7 of its first byte; a bit is set where the pixel's alpha is not 0.
std::vector<uint8_t> Pack_AlphaMaskBits(const SPackImage& image);
// The same layout with the bits of `box` set (clipped to the frame).
std::vector<uint8_t> Pack_BoxMaskBits(int width, int height, const SPackBox& box);

}  // namespace packgame
