// Helpers shared by the compressed-texture code: Morton (twiddled) order on power-of-two grids
// that may be oblong, and the size check every entry point makes first.
#pragma once

#include <cstdint>

// Index of (x, y) in the Morton order of a width x height grid: the low bits of y and x interleaved
// (y in the even bits) for as many bits as the shorter side has, the rest of the longer side's
// coordinate above them. Inside the grid for x < width, y < height when both sides are powers of two.
int64_t Compressed_MortonIndex(int64_t x, int64_t y, int64_t width, int64_t height);

// The inverse of Compressed_MortonIndex: the (x, y) that index `index` stands for.
void Compressed_MortonPosition(int64_t index, int64_t width, int64_t height, int64_t* x, int64_t* y);

// True for a power of two (1 included).
bool Compressed_IsPowerOfTwo(int64_t value);

// True when width and height are positive and width x height x bytesPerTexel fits in an int32_t.
bool Compressed_SizeFits(int32_t width, int32_t height, int32_t bytesPerTexel);
