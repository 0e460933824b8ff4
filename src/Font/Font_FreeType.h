// The rasteriser library every run-time font shares.
#pragma once

#include <cstdint>

struct FontRasterLibrary;

// Initialises the library once; a failure prints "Error while initialising FreeType %d\n" and is
// tried again on the next call.
void Font_InitFreeType();
// The library, nullptr when it could not be initialised.
FontRasterLibrary* Font_FreeTypeLibrary();
// A FreeType 26.6 length rounded up to whole pixels.
inline int32_t Font_CeilPixels(long value)
{
    return static_cast<int32_t>((value + 63) >> 6);
}
