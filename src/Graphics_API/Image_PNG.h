// PNG images held in memory decoded into 32-bit pixels (layout: Image_Pixels.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Graphics_API/Image_Pixels.h"

struct D3DTexture;

// The 8 bytes of the PNG signature begin `bytes`.
bool PNG_IsSignature(const void* bytes, size_t length);

// Decodes the PNG in `bytes` into a new block of width x height words 0xAARRGGBB. Every kind of
// image comes out as 8-bit red, green, blue and alpha: palettes and grey are expanded (grey of 1, 2
// or 4 bits too), 16-bit samples are cut to 8 bits, interlaced images are de-interlaced. A
// palette's transparency chunk becomes alpha; grey and RGB images without an alpha channel are
// opaque (their transparent-colour chunk is not used). Each call decodes the bytes it is given; the
// block belongs to the caller, who gives it back with PNG_FreeDecoder. nullptr, with width and
// height -1, for bytes that are not a PNG ("Not a PNG"), a damaged or cut-short image or one too
// large ("ReadPNG :: a PNG error occured"), both on the debug console. `scale` asks for the
// display's texture scale divisor, which is 1 here: the image keeps its own size. `check`, when set,
// is asked with the header's size before any row is read (Image_Pixels.h).
uint32_t* PNG_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height, bool scale,
                     const ImageSizeCheck& check = {});
// Frees a block PNG_Decode answered; nullptr is ignored.
void PNG_FreeDecoder(uint32_t* pixels);
// Reads only the header: the image size, or -1, -1 and false when the header cannot be read.
bool PNG_GetSize(const void* bytes, size_t length, int32_t* width, int32_t* height, bool scale);
// Reads only the header into a device-texture record: format 6 (32-bit ARGB) and the size in the
// packed size field (its mip-level bits kept). An unreadable header, or a side beyond the 8192 the
// field holds, leaves the record as it was, writes "getTextureInfo :: a PNG error occured" to the
// debug console and answers false.
bool PNG_GetInfo(const void* bytes, size_t length, D3DTexture* texture);
