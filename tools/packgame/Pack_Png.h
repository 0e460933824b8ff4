// PNG files in and out of the media writers, over libpng's simplified interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "packgame/Pack_Image.h"

namespace packgame {

// Largest side of an image the reader accepts; larger images fit no texture page anyway and are
// refused before their pixels are allocated.
constexpr int kPackPngMaxSide = 16384;

// Decodes a PNG file image into 8-bit RGBA (palette and grey expanded, alpha 255 where the file
// has none). On failure false and a short reason in `error` ("not a PNG file", ...).
bool Pack_DecodePng(const uint8_t* data, size_t size, SPackImage& image, std::string& error);
// Encodes 8-bit RGBA pixels as a PNG file image; false for an empty image or a libpng failure.
bool Pack_EncodePng(const SPackImage& image, std::vector<uint8_t>& out);
// Writes the image as a PNG file; false when it cannot be encoded or written.
bool Pack_WritePng(const std::string& path, const SPackImage& image);

}  // namespace packgame
