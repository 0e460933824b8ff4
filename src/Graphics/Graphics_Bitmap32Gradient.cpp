// CBitmap32: gradient images.
#include "Graphics/Graphics_Bitmap32.h"

#include "Support/Support_Colour.h"

#include <algorithm>
#include <cmath>

namespace {

// The position of a pixel between colour 1 (0) and colour 2 (1) for the kinds other than the
// ellipse; -1 for an unknown kind (left black).
double GradientPosition(int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, double m)
{
    switch (kind) {
    case CBitmap32::kGradientHorizontal:
        return static_cast<double>(x) / w;
    case CBitmap32::kGradientVertical:
        return static_cast<double>(y) / h;
    case CBitmap32::kGradientRectangle:
        return std::min({x, w - 1 - x, y, h - 1 - y}) / m;
    case CBitmap32::kGradientDoubleHorizontal:
        return std::min(x, w - 1 - x) / (w / 2.0);
    case CBitmap32::kGradientDoubleVertical:
        return std::min(y, h - 1 - y) / (h / 2.0);
    default:
        return -1.0;
    }
}

// The ellipse kind paints nested ellipses i = 0, 1, ... (i < m) inside the box inset by i, each
// with t = i / m, later ones over earlier ones: a pixel ends with the largest i whose ellipse holds
// it (0, colour 1, when none does).
double EllipsePosition(int32_t x, int32_t y, int32_t w, int32_t h, double m)
{
    for (int32_t i = std::min({x, w - 1 - x, y, h - 1 - y}); i > 0; --i) {
        const double dx = x - w / 2.0;
        const double dy = y - h / 2.0;
        const double rx = (w - 2.0 * i) / 2.0;
        const double ry = (h - 2.0 * i) / 2.0;
        if (dx * dx / (rx * rx) + dy * dy / (ry * ry) <= 1.0)
            return i / m;
    }
    return 0.0;
}

}  // namespace

CBitmap32* CBitmap32::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind)
{
    auto* bitmap = new CBitmap32();
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!bitmap->Allocate(w, h, false))
        return bitmap;
    const double m = std::min(w, h) / 2.0;
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = bitmap->m_pixels + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) {
            const double t =
                kind == kGradientEllipse ? EllipsePosition(x, y, w, h, m) : GradientPosition(kind, x, y, w, h, m);
            row[x] = t < 0.0 ? 0xFF000000u : ColourToARGB(Colour_Merge(colour1, colour2, t), 1.0);
        }
    }
    return bitmap;
}
