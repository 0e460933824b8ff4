// Decoding of encoded images held in memory (PNG, JPEG, GIF) into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the image in `bytes` (the format is told by its signature) into width x height words
// 0xAARRGGBB (bytes blue, green, red, alpha), rows top down without padding. The block comes from
// the memory manager and belongs to the caller (MemoryManager::Free). nullptr, with width and
// height -1, when the bytes are not an image this layer reads or are damaged.
uint32_t* Image_Decode(const void* bytes, size_t length, int32_t* width, int32_t* height);
