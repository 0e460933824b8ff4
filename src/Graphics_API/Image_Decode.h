// Decoding of encoded images held in memory (PNG, JPEG, GIF) into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Graphics_API/Image_Pixels.h"

// Decodes the image in `bytes` (the format is told by its signature) into width x height words
// 0xAARRGGBB (bytes blue, green, red, alpha), rows top down without padding. The block comes from
// the memory manager and belongs to the caller (MemoryManager::Free). nullptr, with width and
// height -1, when the bytes are not an image this layer reads, are damaged, or declare a size
// `check` refuses (asked before any pixel is decoded, Image_Pixels.h).
uint32_t* Image_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height,
                       const ImageSizeCheck& check = {});

// The encoded formats this layer reads.
enum class ImageFormat { None, Jpeg, Gif, Png };

// Gives a decoded block back to the memory manager.
struct ImagePixelsFree {
    void operator()(uint32_t* pixels) const;
};

// Decoded pixels that are freed with their owner; pixels nullptr (width and height -1) when the
// bytes did not decode.
struct DecodedImage {
    std::unique_ptr<uint32_t, ImagePixelsFree> pixels;
    int32_t width = -1;
    int32_t height = -1;
};

// The format the signature tells; None for bytes no decoder here reads.
ImageFormat Image_FormatOf(const void* bytes, size_t length);

// Decodes `bytes` with the decoder of `format` alone (PNG_Decode, JPEG_Decode or GIF_Decode, each
// with its own console report of bad bytes); no pixels for ImageFormat::None. `check`, when set,
// is asked with the size the image declares before any pixel is decoded: a size it refuses gives no
// pixels.
DecodedImage Image_DecodeAs(ImageFormat format, const void* bytes, size_t length, const ImageSizeCheck& check = {});
