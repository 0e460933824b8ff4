// Halving a 32-bit pixel block by averaging 2 x 2 source pixels per destination pixel.
#pragma once

#include <cstdint>

// Resamples `source` (sourceWidth x sourceHeight words) into `destination` (width x height words):
// destination pixel (x, y) is the per-channel mean (sum shifted right by 2) of the source pixel at
// (x * step x, y * step y) in 16.16 fixed point, its right neighbour and the two below them. The
// block may be the same when halving. False, with nothing written, when a size is below 1 or some
// 2 x 2 block would reach outside the source (a destination not much smaller than the source).
bool ScaleTextureRGB(int32_t width, int32_t height, uint32_t* destination, int32_t sourceWidth, int32_t sourceHeight,
                     const uint32_t* source);
