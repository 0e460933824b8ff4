/*
 * Converts between texel coordinates and twiddled indices, guards image sizes, and builds texture
 * records and repeated copies on top of that. The index and position functions are inverses
 * because both take their split between interleaved and plain bits from one helper. The copy turns
 * a destination index into a position, wraps it into the source and turns it back into a source
 * index, after the size and power-of-two checks have passed. No state is kept between calls, and
 * the record allocator hands its block to the caller.
 */
#include "Graphics_API/Image_Compressed.h"

#include "Graphics_API/Image_CompressedShared.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Number of low bits the two coordinates interleave: those of the largest power of two not above
// the shorter side.
int MortonSharedBits(int64_t width, int64_t height)
{
    // An 8 x 4 grid gives 2, since 4 <= 4 holds but 8 <= 4 does not. A side of 1 gives 0, so the
    // order becomes plain linear.
    const int64_t shorter = std::min(width, height);
    int bits = 0;
    while (bits < 31 && (int64_t{2} << bits) <= shorter)
        ++bits;
    return bits;
}

constexpr int32_t kCompressedHeaderBytes = 52;

}  // namespace

// On an 8 x 4 grid, (5, 2) interleaves its two low bit pairs to 6, and the remaining x bit adds 1
// << 4, giving 22.
int64_t Compressed_MortonIndex(int64_t x, int64_t y, int64_t width, int64_t height)
{
    const int bits = MortonSharedBits(width, height);
    int64_t index = 0;
    for (int bit = 0; bit < bits; ++bit) {
        index |= ((y >> bit) & 1) << (2 * bit);
        index |= ((x >> bit) & 1) << (2 * bit + 1);
    }
    // On a square power-of-two grid either choice works, because coordinates inside it have no
    // bits left above the shared ones.
    const int64_t longer = width >= height ? x : y;
    return index | ((longer >> bits) << (2 * bits));
}

void Compressed_MortonPosition(int64_t index, int64_t width, int64_t height, int64_t* x, int64_t* y)
{
    const int bits = MortonSharedBits(width, height);
    int64_t px = 0;
    int64_t py = 0;
    for (int bit = 0; bit < bits; ++bit) {
        py |= ((index >> (2 * bit)) & 1) << bit;
        px |= ((index >> (2 * bit + 1)) & 1) << bit;
    }
    // Index 22 on an 8 x 4 grid leaves 1 above its four interleaved bits, which returns as 4 in x,
    // giving (5, 2).
    const int64_t high = (index >> (2 * bits)) << bits;
    if (width >= height)
        px |= high;
    else
        py |= high;
    *x = px;
    *y = py;
}

bool Compressed_IsPowerOfTwo(int64_t value)
{
    // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is zero only when
    // no other bit is set. Zero would pass that test, hence the separate check.
    return value > 0 && (value & (value - 1)) == 0;
}

bool Compressed_SizeFits(int32_t width, int32_t height, int32_t bytesPerTexel)
{
    if (width < 1 || height < 1 || bytesPerTexel < 1)
        return false;
    const int64_t texels = int64_t{width} * height;  // below 2^62
    // Dividing the limit avoids a three-way product that could overflow even 64 bits. Rounding
    // down loses nothing, as texels is a whole number.
    return texels <= INT32_MAX / bytesPerTexel;
}

uint8_t* CompressedTexture_Alloc(int32_t width, int32_t height, int32_t minBlockWidth, int32_t minBlockHeight,
                                 int32_t bitsPerPixel, bool mipmaps)
{
    if (width < 1 || height < 1 || minBlockWidth < 1 || minBlockHeight < 1 || bitsPerPixel < 1)
        return nullptr;
    // Sum the padded level areas; stop as soon as the record could no longer fit.
    const int64_t limitBits = int64_t{INT32_MAX - kCompressedHeaderBytes} * 8;
    int64_t levelWidth = width;
    int64_t levelHeight = height;
    int64_t bits = 0;
    // For 8 x 8 with 4 x 4 minimum blocks, 4 bits per pixel and mipmaps, the areas are 64, 16, 16
    // and 16, so 448 bits or 56 data bytes.
    for (;;) {
        const int64_t area =
            std::max<int64_t>(levelWidth, minBlockWidth) * std::max<int64_t>(levelHeight, minBlockHeight);
        // Tested before multiplying, so the product stays within limitBits and the sum below
        // cannot overflow.
        if (area > limitBits / bitsPerPixel)
            return nullptr;
        bits += area * bitsPerPixel;
        if (bits > limitBits)
            return nullptr;
        // Tested after the level is added, so the 1 x 1 level counts exactly once.
        if (!mipmaps || (levelWidth == 1 && levelHeight == 1))
            break;
        levelWidth = std::max<int64_t>(1, levelWidth / 2);
        levelHeight = std::max<int64_t>(1, levelHeight / 2);
    }
    const auto dataSize = static_cast<uint32_t>(bits / 8);
    auto* record = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(size_t{kCompressedHeaderBytes} + dataSize));
    if (record == nullptr)
        return nullptr;
    const uint32_t header[kCompressedHeaderBytes / 4] = {kCompressedHeaderBytes,
                                                         static_cast<uint32_t>(height),
                                                         static_cast<uint32_t>(width),
                                                         0,
                                                         0,
                                                         dataSize,
                                                         static_cast<uint32_t>(bitsPerPixel),
                                                         0,
                                                         0,
                                                         0,
                                                         0,
                                                         0,
                                                         1};
    std::memcpy(record, header, sizeof header);
    return record;
}

void Texture_Twiddle(void* destination, int32_t width, int32_t height, const void* source, int32_t sourceWidth,
                     int32_t sourceHeight, int32_t bytesPerTexel, bool twiddle)
{
    if (destination == nullptr || source == nullptr || !Compressed_SizeFits(width, height, bytesPerTexel) ||
        !Compressed_SizeFits(sourceWidth, sourceHeight, bytesPerTexel))
        return;
    if (twiddle && !(Compressed_IsPowerOfTwo(sourceWidth) && Compressed_IsPowerOfTwo(sourceHeight)))
        return;
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    const int64_t count = int64_t{width} * height;
    // The size checks keep every byte offset here within int32_t range.
    for (int64_t i = 0; i < count; ++i) {
        int64_t from = 0;
        if (twiddle) {
            int64_t x = 0;
            int64_t y = 0;
            Compressed_MortonPosition(i, width, height, &x, &y);
            // Destination sides need not be powers of two: a position outside that grid is still
            // wrapped into the source. In a 4 x 4 copy of a 2 x 2 source, index 6 is (1, 2), wraps
            // to (1, 0) and reads source index 2.
            from = Compressed_MortonIndex(x % sourceWidth, y % sourceHeight, sourceWidth, sourceHeight);
        } else {
            from = (i % width) % sourceWidth + int64_t{sourceWidth} * ((i / width) % sourceHeight);
        }
        std::memcpy(out + i * bytesPerTexel, in + from * bytesPerTexel, static_cast<size_t>(bytesPerTexel));
    }
}
