// An 8-bit RGBA image as the media writers handle it: rows top to bottom, bytes red, green, blue,
// alpha per pixel, no padding between rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packgame {

struct SPackImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    SPackImage() = default;
    SPackImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    uint8_t Alpha(int x, int y) const { return Pixel(x, y)[3]; }

    // Copies `source` whole with its top-left corner at (x, y); the caller keeps it inside.
    void Blit(const SPackImage& source, int x, int y);

    bool operator==(const SPackImage& other) const = default;
};

}  // namespace packgame
