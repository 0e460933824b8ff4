// The pixel blocks the image decoders hand out: width x height words 0xAARRGGBB, rows top down.
#pragma once

#include <cstdint>

// Largest block a decoder or a bitmap makes: 256 MiB (8192 x 8192 pixels), beyond any texture the
// device takes. A header of a few bytes could otherwise ask for gigabytes, and a failed allocation
// ends the process.
constexpr int64_t kImageMaxBytes = 0x10000000;

// True when width x height pixels of 4 bytes can be held: both at least 1, the block within
// kImageMaxBytes.
bool Image_SizeFits(int64_t width, int64_t height);
// A new memory-manager block for width x height pixels (zeroed when `clear`); nullptr when the size
// does not fit.
uint32_t* Image_AllocPixels(int64_t width, int64_t height, bool clear);

// The pixels the decoders have set out to decode since the program started: each image adds its
// width x height as its decoder starts on its pixels. An image refused for its size before that
// adds nothing, which is how the tests see that refusing it cost no decoding.
int64_t Image_DecodedPixels();
// Called by a decoder as it starts on the pixels of a width x height image.
void Image_CountDecode(int64_t width, int64_t height);
