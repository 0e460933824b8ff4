/*
 * Draws simple shapes into an RGBA image. Rect, Disc, Ring and both lines go through Blend, which
 * mixes by alpha, while Clear and Outline go through Set, which replaces. Both drop pixels outside
 * the image, so shapes may run over its edge. Outline reads the alpha left by the other calls and
 * so belongs after them.
 */
#include "Assets_Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Up to 1 the factor darkens towards black; above 1 it moves towards white. A channel of 100 gives
// 60 at 0.6 and 162 at 1.4. The alpha is kept.
SAssetColour Asset_Shade(SAssetColour c, double factor)
{
    auto channel = [factor](uint8_t v) {
        const double out = factor <= 1.0 ? v * factor : v + (255 - v) * (factor - 1.0);
        return static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    };
    return SAssetColour{channel(c.r), channel(c.g), channel(c.b), c.a};
}

void CAssetCanvas::Set(int x, int y, SAssetColour c)
{
    if (!Inside(x, y))
        return;
    uint8_t* p = m_image.Pixel(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void CAssetCanvas::Blend(int x, int y, SAssetColour c)
{
    if (!Inside(x, y) || c.a == 0)
        return;
    uint8_t* p = m_image.Pixel(x, y);
    const int a = c.a;
    const int da = p[3];
    // Coverage adds up: alpha 170 over 170 gives 170 + 56 = 226.
    const int outA = a + da * (255 - a) / 255;
    if (outA == 0)
        return;
    auto mix = [&](uint8_t src, uint8_t dst) {
        // Colours are stored without their alpha multiplied in, hence the division by outA. For
        // example 200 at alpha 128 over an opaque 100 gives 150.
        return static_cast<uint8_t>((src * a + dst * da * (255 - a) / 255) / outA);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(outA);
}

void CAssetCanvas::Clear(int x, int y)
{
    Set(x, y, SAssetColour{0, 0, 0, 0});
}

uint8_t CAssetCanvas::AlphaAt(int x, int y) const
{
    // Counting the outside as transparent lets Outline test neighbours beyond the border.
    return Inside(x, y) ? m_image.Alpha(x, y) : 0;
}

// Both ends are included; if right < left or bottom < top nothing is painted.
void CAssetCanvas::Rect(int left, int top, int right, int bottom, SAssetColour c)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            Blend(x, y, c);
    }
}

void CAssetCanvas::Disc(double cx, double cy, double radius, SAssetColour c)
{
    // With an inner radius of 0, a pixel exactly on the centre would fail Ring's d > inner test;
    // -1 lets it in.
    Ring(cx, cy, -1.0, radius, c);
}

void CAssetCanvas::Ring(double cx, double cy, double inner, double outer, SAssetColour c)
{
    const int x0 = static_cast<int>(std::floor(cx - outer)), x1 = static_cast<int>(std::ceil(cx + outer));
    const int y0 = static_cast<int>(std::floor(cy - outer)), y1 = static_cast<int>(std::ceil(cy + outer));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= outer && d > inner)
                Blend(x, y, c);
        }
    }
}

void CAssetCanvas::Line(double x0, double y0, double x1, double y1, SAssetColour c)
{
    // One step per pixel of the longer axis. The minimum of 1 avoids dividing by zero when both
    // ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
    int lastX = INT32_MIN, lastY = INT32_MIN;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::floor(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::floor(y0 + (y1 - y0) * t));
        // Skips a pixel just painted, which would otherwise blend twice and show darker in a
        // translucent line.
        if (x != lastX || y != lastY)
            Blend(x, y, c);
        lastX = x;
        lastY = y;
    }
}

void CAssetCanvas::ThickLine(double x0, double y0, double x1, double y1, double width, SAssetColour c)
{
    // Two discs per pixel of length keep the stroke's sides even.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0) * 2)));
    // Painted into a coverage map first so that overlapping discs do not darken the alpha.
    std::vector<uint8_t> hit(static_cast<size_t>(Width()) * Height(), 0);
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
        const double r = width / 2.0;
        for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y) {
            for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x) {
                if (Inside(x, y) && std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r)
                    hit[static_cast<size_t>(y) * Width() + x] = 1;
            }
        }
    }
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            if (hit[static_cast<size_t>(y) * Width() + x])
                Blend(x, y, c);
        }
    }
}

// Edge pixels are collected first and painted afterwards; painting at once would make each new
// pixel a neighbour of the next and spread the outline.
void CAssetCanvas::Outline(SAssetColour c)
{
    std::vector<uint8_t> edge(static_cast<size_t>(Width()) * Height(), 0);
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            if (AlphaAt(x, y) != 0)
                continue;
            // Diagonal neighbours do not count, and those of alpha 128 or less, such as faint
            // glows, get no edge.
            if (AlphaAt(x - 1, y) > 128 || AlphaAt(x + 1, y) > 128 || AlphaAt(x, y - 1) > 128 ||
                AlphaAt(x, y + 1) > 128)
                edge[static_cast<size_t>(y) * Width() + x] = 1;
        }
    }
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            if (edge[static_cast<size_t>(y) * Width() + x])
                Set(x, y, c);
        }
    }
}
