// Encoding 32-bit pixels as PNG files (write_png_file itself is declared in Graphics/Graphics_Interface.h).
#pragma once

#include <cstdint>
#include <vector>

// Encodes width x height pixels of 4 bytes, taken in the order red, green, blue, alpha, as an 8-bit
// RGBA PNG without interlace, into *out (replacing its contents). False on failure, with the
// failing stage's "[write_png_file] ..." message on the debug console; `endLines` ends every
// message with a newline (two of them have none otherwise).
bool PNG_EncodeRGBA(const void* pixels, int32_t width, int32_t height, std::vector<uint8_t>* out, bool endLines);
