// Renders the characters of a font file with FreeType into one glyph sheet and the metrics of
// each glyph as the font chunk stores them: every glyph rectangle starts at the top of the line
// (the face's ascender) and ends at the bottom of the glyph, so a glyph drawn at the line's top
// lands on the baseline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "packgame/Pack_Image.h"

namespace packgame {

struct SPackFontRequest {
    const uint8_t* data = nullptr;  // the font file image
    size_t size = 0;
    int points = 12;
    int dpi = 72;  // pixels per inch the points are rendered at: at 72 one point is one pixel
    bool bold = false;
    bool italic = false;
    int first = 32;  // characters first..last inclusive, 0..65535
    int last = 127;
};

struct SPackGlyph {
    uint16_t character = 0;
    int x = 0;  // rectangle in the glyph sheet
    int y = 0;
    int width = 0;
    int height = 0;
    int shift = 0;   // pen advance in pixels
    int offset = 0;  // added to the pen x where the glyph is drawn
};

struct SPackFontRaster {
    std::string faceName;            // the face's family name
    SPackImage sheet;                // white pixels, alpha = coverage
    std::vector<SPackGlyph> glyphs;  // ascending by character; characters the face lacks are left out
    int lineHeight = 0;              // the tallest glyph rectangle
};

// False with a reason in `error` when the file is no font FreeType opens, has no Unicode map, or
// holds none of the characters, or when the glyphs do not fit one sheet of the largest image side.
bool Pack_RasterFont(const SPackFontRequest& request, SPackFontRaster& out, std::string& error);

}  // namespace packgame
