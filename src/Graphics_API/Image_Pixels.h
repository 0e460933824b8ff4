// The pixel blocks the image decoders hand out: width x height words 0xAARRGGBB, rows top down.
#pragma once

#include <cstdint>
#include <functional>

// Largest block a decoder or a bitmap makes: 256 MiB (8192 x 8192 pixels), beyond any texture the
// device takes. A header of a few bytes could otherwise ask for gigabytes, and a failed allocation
// ends the process.
constexpr int64_t kImageMaxBytes = 0x10000000;

// Asked by a decoder with the size an image declares, once its header is read and before any of
// its pixels is decoded or its block is made, and before the decoder's own bound (Image_SizeFits)
// is judged, so it hears of every image too large for either: false refuses the image, which then
// decodes to nothing without a line of the decoder's own (the check says why). Whoever loads an
// image states here the largest it takes, so an image it would refuse after decoding costs no
// decoding at all.
// A GIF asks for its logical screen and then for its first image (whose rows are decoded even where
// they overhang the screen).
using ImageSizeCheck = std::function<bool(int32_t width, int32_t height)>;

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
