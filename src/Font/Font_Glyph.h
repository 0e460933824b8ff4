// One glyph of a font: its rectangle on the font's texture (the page rectangle of a data-file font,
// or the glyph cache of a FreeType font), the pen advance and the pen offset. Also the layout of a
// glyph record in the game data.
#pragma once

#include <cstdint>

struct FontGlyph {
    uint16_t character = 0;  // 16-bit code point
    int16_t x = 0;           // -1 with y -1: a FreeType glyph not in the cache
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t shift = 0;   // pen advance after the glyph, in pixels
    int16_t offset = 0;  // added to the pen x where the glyph is drawn
    uint16_t unused = 0;

    bool NotCached() const { return x == -1 && y == -1; }
};
static_assert(sizeof(FontGlyph) == 16, "glyph records are 16 bytes in the game data");
