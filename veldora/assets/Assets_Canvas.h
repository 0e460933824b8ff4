// Drawing on one sprite frame: an RGBA image (packgame's image type, so the PNG writer is shared)
// with the few primitives the procedural art needs. Every primitive clips to the frame.
#pragma once

#include <cstdint>

#include "packgame/Pack_Image.h"

struct SAssetColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Colour from 0xRRGGBB and an alpha.
constexpr SAssetColour Asset_Rgb(uint32_t rgb, uint8_t alpha = 255)
{
    return SAssetColour{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                        alpha};
}
// The colour scaled towards black (factor below 1) or white (above 1), alpha kept.
SAssetColour Asset_Shade(SAssetColour c, double factor);

class CAssetCanvas {
public:
    explicit CAssetCanvas(packgame::SPackImage& image) : m_image(image) {}

    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }

    // Replaces the pixel (no blending).
    void Set(int x, int y, SAssetColour c);
    // Draws over the pixel by the colour's alpha.
    void Blend(int x, int y, SAssetColour c);
    void Clear(int x, int y);
    uint8_t AlphaAt(int x, int y) const;

    void Rect(int left, int top, int right, int bottom, SAssetColour c);  // inclusive, filled
    void Disc(double cx, double cy, double radius, SAssetColour c);       // pixel centres inside
    void Ring(double cx, double cy, double inner, double outer, SAssetColour c);
    void Line(double x0, double y0, double x1, double y1, SAssetColour c);  // one pixel wide
    // A line `width` pixels wide (discs along it).
    void ThickLine(double x0, double y0, double x1, double y1, double width, SAssetColour c);
    // A dark one-pixel outline around every opaque pixel (on clear pixels next to it).
    void Outline(SAssetColour c);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_image.width && y < m_image.height; }
    packgame::SPackImage& m_image;
};
