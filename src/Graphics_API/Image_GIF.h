// GIF images held in memory decoded into 32-bit pixels (layout: Image_Pixels.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Graphics_API/Image_Pixels.h"

struct GifFileType;

// The bytes begin with "GIF87a" or "GIF89a".
bool GIF_IsSignature(const void* bytes, size_t length);

// Decodes the first image of the GIF in `bytes` (the records after it are not read) into a new
// memory-manager block of the logical screen's size that belongs to the caller. The frame is placed
// at its position on the screen (clipped to it); the screen outside the frame is transparent black.
// The frame's own colour map is used when it has one, else the global map; an index the map does
// not hold and the transparent index of the last graphic-control extension before the image with
// its transparency bit set give transparent pixels. nullptr, with width and height -1, for a
// damaged or cut-short file, a file without images or without any colour map for its first image,
// or a screen or frame too large. `check`, when set, is asked with the screen's size and then with
// the first image's size once that image's descriptor is read, before its rows are read
// (Image_Pixels.h).
uint32_t* GIF_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height,
                     const ImageSizeCheck& check = {});
// giflib's input function over a GifMemoryReader in the file's user data: copies up to `count`
// bytes from the read position and advances it; fewer bytes than asked at the end.
int GIF_ReadMemory(GifFileType* gif, uint8_t* destination, int count);

// The read position of one decode.
struct GifMemoryReader {
    const uint8_t* bytes;
    size_t length;
    size_t position;
};
