// Software decoders for compressed texture data (PVRTC at 2 and 4 bits per pixel, ETC1), the texel
// reordering used for twiddled (Morton-order) textures and the allocator of a compressed-texture
// record. Pure code: no device or platform calls.
//
// Decoded pixels are 32 bits each, bytes red, green, blue, alpha in memory, in rows of the image
// width. Every function checks its sizes first and does nothing (returns null) when a size is not
// positive, a pointer is null, or a buffer's byte count would not fit in an int32_t; the buffer sizes
// each function reads and writes are given below and are never exceeded.
#pragma once

#include <cstdint>

// Decodes a PVRTC image of width x height pixels into `pixels` (width x height words).
// Blocks are 8 x 4 pixels with `twoBpp`, else 4 x 4. The block grid has
// max(2, P(ceil(width / block width))) x max(2, P(ceil(height / 4))) blocks, P rounding up to a
// power of two, and `data` holds that many 8-byte blocks in twiddled (Morton) order: for an 8 x 8
// 4-bpp image 32 bytes, so does a 4 x 4 one. The colours of the four blocks around each pixel are
// blended bilinearly; with `wrap` the blocks past an edge are those of the opposite edge, without
// it the edge blocks themselves.
void PVRTC_Decompress(const void* data, bool twoBpp, int32_t width, int32_t height, bool wrap, uint32_t* pixels);

// PVRTC_Decompress with wrapping at the edges.
void PVRTC_DecompressImage(const void* data, bool twoBpp, int32_t width, int32_t height, uint32_t* pixels);

// Decodes ETC1 data into `pixels` (width x height words, alpha 255). `data` holds
// ceil(width / 4) x ceil(height / 4) blocks of 8 bytes (each a big-endian 64-bit word), row by row;
// the parts of the right and bottom blocks outside the image are not written. `mode` has no effect.
void ETC1_DecodeBlocks(const void* data, int32_t width, int32_t height, uint32_t* pixels, int32_t mode);

// ETC1_DecodeBlocks of *width x *height pixels (the sizes are only read), then red and blue exchanged
// in every output pixel.
void ETC1_DecodeImage(const void* data, int32_t* width, int32_t* height, uint32_t* pixels, int32_t mode);

// A 52-byte header followed by zeroed data, freed with MEM_FREE. The header is thirteen 32-bit
// words in native byte order: header size 52, height, width, mip-map count 0, pixel-format flags 0,
// data size, bits per pixel, four channel masks 0, tag 0, surface count 1. The data size is
// bitsPerPixel x the sum over the levels of max(level width, minBlockWidth) x max(level height,
// minBlockHeight) / 8, the levels halving both sides (each down to 1) until 1 x 1 with `mipmaps`,
// else level 0 only. Null when a size is below 1 or the record would exceed INT32_MAX bytes.
uint8_t* CompressedTexture_Alloc(int32_t width, int32_t height, int32_t minBlockWidth, int32_t minBlockHeight,
                                 int32_t bitsPerPixel, bool mipmaps);

// Fills `destination` (width x height texels of bytesPerTexel bytes) texel by texel from `source`
// (sourceWidth x sourceHeight texels), repeating the source past its sides. Without `twiddle`,
// texel i takes the source texel at ((i mod width) mod sourceWidth, (i / width) mod sourceHeight) of
// the rows. With it both images are in Morton order: texel i of the destination stands at the
// (x, y) whose bits it interleaves (y in the even bits, x in the odd ones; on an oblong image the
// remaining high bits belong to the longer side), and takes the source texel whose Morton index is
// that of (x mod sourceWidth, y mod sourceHeight) in the source. A twiddled copy needs source sides
// that are powers of two; otherwise nothing is copied.
void Texture_Twiddle(void* destination, int32_t width, int32_t height, const void* source, int32_t sourceWidth,
                     int32_t sourceHeight, int32_t bytesPerTexel, bool twiddle);
