// JPEG images held in memory decoded into 32-bit pixels (layout: Image_Pixels.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Graphics_API/Image_Pixels.h"

struct jpeg_decompress_struct;

// The bytes begin with a JPEG start-of-image marker.
bool JPEG_IsSignature(const void* bytes, size_t length);

// Decodes the JPEG in `bytes` into a new cleared memory-manager block that belongs to the caller.
// Colour and grey images come out opaque red, green, blue; 4-component (CMYK) images are taken
// without colour conversion, the fourth component as alpha. nullptr, with width and height -1,
// for a missing header and for a damaged or cut-short image: the library's errors are caught, they
// never end the process. `check`, when set, is asked with the frame header's size before the
// decompression starts (Image_Pixels.h).
uint32_t* JPEG_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height,
                      const ImageSizeCheck& check = {});
// Installs a source reading `bytes` on the decompressor. Running out of bytes is a library error
// (JERR_INPUT_EOF), so the decompressor's error manager must return instead of ending the process.
void JPEG_SetMemorySource(jpeg_decompress_struct* decompressor, const void* bytes, size_t length);
