// Shelf placement of rectangles on square pages: the texture pages and the glyph sheets of fonts.
#pragma once

#include <vector>

namespace packgame {

struct SPackSize {
    int width = 0;
    int height = 0;
};

struct SPackPlace {
    int page = -1;
    int x = 0;  // top-left of the rectangle itself, inside its padding
    int y = 0;
};

struct SPackPageExtent {
    int width = 0;  // right edge of the rightmost padded rectangle
    int height = 0;
};

// Places every rectangle on pages of pageSide x pageSide pixels, each rectangle surrounded by
// `padding` empty pixels (so 2 x padding between neighbours), tallest first, on shelves filled
// left to right. `places` gets one entry per size, `extents` the used part of each page. False
// when a rectangle with its padding is larger than a page (nothing is placed then).
bool Pack_ShelfPlace(const std::vector<SPackSize>& sizes, int pageSide, int padding, std::vector<SPackPlace>& places,
                     std::vector<SPackPageExtent>& extents);

// The smallest power of two at or above value (1 for values below 1).
int Pack_PowerOfTwo(int value);

}  // namespace packgame
