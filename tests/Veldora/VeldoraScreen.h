// A screen of veldora's as 0xAARRGGBB words, row by row, and the box of the pixels of one game
// colour in it: what the in-process tests read from the back buffer and the end-to-end tests from
// the screenshots a run saved.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct VeldoraScreen {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;

    // The screen word (0xRRGGBB) at (x, y); 0 outside.
    uint32_t At(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
    }
};

// The screen word (0xRRGGBB) of a game colour (0xBBGGRR).
inline uint32_t Veldora_ScreenColour(uint32_t colour)
{
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// Each channel within 40: text edges are smoothed.
inline bool Veldora_NearColour(uint32_t pixel, uint32_t wanted)
{
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const int32_t a = static_cast<int32_t>((pixel >> shift) & 0xFFu);
        const int32_t b = static_cast<int32_t>((wanted >> shift) & 0xFFu);
        if (a - b > 40 || b - a > 40)
            return false;
    }
    return true;
}

struct VeldoraBox {
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    bool Found() const { return left >= 0; }
    double CentreX() const { return (left + right) / 2.0; }
    double CentreY() const { return (top + bottom) / 2.0; }
};

// The box of the pixels of `colour` (0xBBGGRR) inside [x0, x1) x [y0, y1) of the screen.
inline VeldoraBox Veldora_ColourBox(const VeldoraScreen& screen, uint32_t colour, int32_t x0 = 0, int32_t y0 = 0,
                                    int32_t x1 = 1 << 20, int32_t y1 = 1 << 20)
{
    const uint32_t wanted = Veldora_ScreenColour(colour);
    VeldoraBox box;
    for (int32_t y = std::max(y0, 0); y < std::min(y1, screen.height); ++y) {
        for (int32_t x = std::max(x0, 0); x < std::min(x1, screen.width); ++x) {
            if (!Veldora_NearColour(screen.pixels[static_cast<size_t>(y) * screen.width + x], wanted))
                continue;
            box.left = box.left < 0 ? x : std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = box.top < 0 ? y : box.top;
            box.bottom = y;
        }
    }
    return box;
}
