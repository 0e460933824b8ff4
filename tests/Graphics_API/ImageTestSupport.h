// Small encoded images made in the tests themselves: PNG through libpng, JPEG through libjpeg and
// GIF through giflib's encoder.
#pragma once

#include "Platform/MemoryManager.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// What a decoder answered: its block as words (the block is freed) and the size it gave.
struct Decoded {
    std::vector<uint32_t> words;
    int32_t width = 0;
    int32_t height = 0;
};
// Runs decode(bytes, length, &width, &height) over the bytes, nullptr for none.
template <typename Decoder> Decoded DecodeWith(Decoder decode, const Bytes& bytes)
{
    Decoded out;
    uint32_t* pixels = decode(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &out.width, &out.height);
    if (pixels != nullptr) {
        out.words.assign(pixels, pixels + static_cast<size_t>(out.width) * out.height);
        MEM_FREE(pixels);
    }
    return out;
}

// A PNG of the given libpng colour type and bit depth. `rows` holds the packed samples of each
// row as libpng takes them (16-bit samples big-endian). `palette` holds RGB triples, `trns` the
// transparency chunk's bytes (palette alphas, or a 2-byte grey / 6-byte RGB colour).
struct PngImage {
    int width = 0;
    int height = 0;
    int colourType = 0;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<Bytes> rows;
    Bytes palette;
    Bytes trns;
};
Bytes MakePng(const PngImage& image);

// A JPEG at quality 100 of `components` samples per pixel (1 grey, 3 RGB, 4 CMYK), rows packed.
Bytes MakeJpeg(int width, int height, int components, const Bytes& samples);

// A GIF with one image. Colour maps hold RGB triples (a size of a power of two, empty for none);
// `transparency` is the graphic-control extension's flag byte and index (-1 for no extension).
struct GifImage {
    int screenWidth = 0;
    int screenHeight = 0;
    Bytes globalMap;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Bytes localMap;
    Bytes indices;  // width x height
    int gcbFlags = 0;
    int transparentIndex = -1;
    bool interlaced = false;
};
Bytes MakeGif(const GifImage& image);

// Rewrites the CRC of the PNG chunk that starts at `offset` (its length field) after an edit.
void FixPngCrc(Bytes& png, size_t offset);

// A small image of one format whose header is made to declare width x height pixels: the pixel
// data after it stays the small image's, far short of what the header promises, so the image can
// only be refused or fail part way through its rows. `name` is a file name with the format's
// extension.
struct DeclaredImage {
    const char* format;
    std::string name;
    Bytes bytes;
};
// The PNG, JPEG and GIF declaring width x height (for a GIF, both its screen and its image); an
// image's bytes are empty when its header was not where it is looked for.
std::vector<DeclaredImage> ImagesDeclaring(int width, int height);

// Decoded words for comparisons in failure messages.
std::string Hex(uint32_t word);
