// Precise collision tests: each room pixel of an overlap is mapped into the frame through the
// instance's position, scale and rotation and looked up in the frame's mask (a sprite without
// masks is solid over its whole frame).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Graphics/Graphics_Interface.h"
#include "Sprite/Sprite_Class.h"
#include "Support/Support_Angle.h"

namespace {

constexpr float kAngleEpsilon = 0.0001f;

// A frame coordinate rounded down (or towards zero) as a pixel index; false outside 0..size-1
// (NaN included).
bool ToPixel(float value, int32_t size, bool truncate, int32_t* pixel)
{
    const double rounded = truncate ? std::trunc(static_cast<double>(value)) : std::floor(static_cast<double>(value));
    if (!(rounded >= 0 && rounded < static_cast<double>(size)))
        return false;
    *pixel = static_cast<int32_t>(rounded);
    return true;
}

// One sprite frame placed in the room.
class CPlacedFrame {
public:
    CPlacedFrame(const CSprite& sprite, int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle,
                 bool rotate)
        : m_sprite(sprite), m_mask(sprite.FrameMask(frame)), m_x(x), m_y(y), m_xscale(xscale), m_yscale(yscale),
          m_rotate(rotate)
    {
        // A zero scale squeezes the frame to nothing.
        m_empty = xscale == 0 || yscale == 0 || sprite.width <= 0 || sprite.height <= 0;
        const float a = -(angle * kPi / 180.0f);
        m_cos = std::cos(a);
        m_sin = std::sin(a);
    }

    bool Empty() const { return m_empty; }

    // Solid at a room pixel with an unscaled, unrotated frame: integer offsets only.
    bool SolidUnscaled(int64_t rx, int64_t ry) const
    {
        const int64_t px = rx - m_x + m_sprite.xOrigin;
        const int64_t py = ry - m_y + m_sprite.yOrigin;
        if (m_empty || px < 0 || py < 0 || px >= m_sprite.width || py >= m_sprite.height)
            return false;
        return Lookup(static_cast<int32_t>(px), static_cast<int32_t>(py));
    }

    // Solid at a room point through the scaled (or, when rotating, the rotated) mapping.
    bool SolidAt(float rx, float ry, bool truncate) const
    {
        if (m_empty)
            return false;
        const float dx = rx - static_cast<float>(m_x);
        const float dy = ry - static_cast<float>(m_y);
        float fx, fy;
        if (m_rotate) {
            fx = (dy * m_sin + dx * m_cos) / m_xscale + static_cast<float>(m_sprite.xOrigin);
            fy = (dy * m_cos - dx * m_sin) / m_yscale + static_cast<float>(m_sprite.yOrigin);
        } else {
            fx = dx / m_xscale + static_cast<float>(m_sprite.xOrigin);
            fy = dy / m_yscale + static_cast<float>(m_sprite.yOrigin);
        }
        int32_t px, py;
        if (!ToPixel(fx, m_sprite.width, truncate, &px) || !ToPixel(fy, m_sprite.height, truncate, &py))
            return false;
        return Lookup(px, py);
    }

    // Solid at a room pixel, by the integer mapping when `unscaled`, else by floor.
    bool SolidPixel(int64_t rx, int64_t ry, bool unscaled) const
    {
        return unscaled ? SolidUnscaled(rx, ry) : SolidAt(static_cast<float>(rx), static_cast<float>(ry), false);
    }

private:
    bool Lookup(int32_t px, int32_t py) const
    {
        return m_mask == nullptr ||
               m_mask[static_cast<size_t>(py) * static_cast<size_t>(m_sprite.width) + static_cast<size_t>(px)] != 0;
    }

    const CSprite& m_sprite;
    const uint8_t* m_mask;
    int32_t m_x, m_y;
    float m_xscale, m_yscale;
    bool m_rotate;
    bool m_empty = false;
    float m_cos = 1, m_sin = 0;
};

// The inclusive intersection of two rectangles, in 64 bits so the loops cannot overflow; false
// when empty.
struct Span {
    int64_t left, top, right, bottom;
};

bool Overlap(const IntRect& a, const IntRect& b, Span* out)
{
    out->left = std::max(a.left, b.left);
    out->top = std::max(a.top, b.top);
    out->right = std::min(a.right, b.right);
    out->bottom = std::min(a.bottom, b.bottom);
    return out->left <= out->right && out->top <= out->bottom;
}

bool Unrotated(float angle)
{
    return std::fabs(angle) < kAngleEpsilon;
}

// A rectangle in normal order (left <= right, top <= bottom).
IntRect Ordered(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return IntRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Whether a pixel lies in the ellipse of a rectangle: centre and radii by integer halves; a zero
// radius reduces the ellipse to a line through its centre (or to the centre point).
bool InEllipse(const IntRect& e, int64_t x, int64_t y)
{
    const int64_t cx = (static_cast<int64_t>(e.left) + e.right) / 2;
    const int64_t cy = (static_cast<int64_t>(e.top) + e.bottom) / 2;
    const int64_t rx = (static_cast<int64_t>(e.right) - e.left) / 2;
    const int64_t ry = (static_cast<int64_t>(e.bottom) - e.top) / 2;
    if (rx == 0 || ry == 0) {
        return (rx == 0 ? x == cx : std::llabs(x - cx) <= std::llabs(rx)) &&
               (ry == 0 ? y == cy : std::llabs(y - cy) <= std::llabs(ry));
    }
    const double u = static_cast<double>(x - cx) / static_cast<double>(rx);
    const double v = static_cast<double>(y - cy) / static_cast<double>(ry);
    return u * u + v * v <= 1;
}

}  // namespace

bool CSprite::CollisionPoint(int32_t frame, const IntRect*, int32_t x, int32_t y, float xscale, float yscale,
                             float angle, int32_t px, int32_t py)
{
    if (frameCount <= 0)
        return false;
    if (!HasMasks())
        return true;
    const CPlacedFrame placed(*this, frame, x, y, xscale, yscale, angle, !Unrotated(angle));
    return placed.SolidAt(static_cast<float>(px), static_cast<float>(py), false);
}

// Whether a solid mask pixel of the placed frame lies in the rectangle (inside its ellipse when asked).
bool CSprite::AnySolidIn(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                         float angle, const IntRect* rectangle, bool ellipse)
{
    if (frameCount <= 0)
        return false;
    if (!HasMasks())
        return true;
    Span span;
    if (box == nullptr || rectangle == nullptr || !Overlap(*box, *rectangle, &span))
        return false;
    const bool unscaled = xscale == 1 && yscale == 1 && Unrotated(angle);
    const CPlacedFrame placed(*this, frame, x, y, xscale, yscale, angle, true);
    for (int64_t rx = span.left; rx <= span.right; ++rx) {
        for (int64_t ry = span.top; ry <= span.bottom; ++ry) {
            if ((!ellipse || InEllipse(*rectangle, rx, ry)) && placed.SolidPixel(rx, ry, unscaled))
                return true;
        }
    }
    return false;
}

bool CSprite::CollisionRectangle(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                                 float angle, const IntRect* rectangle)
{
    return AnySolidIn(frame, box, x, y, xscale, yscale, angle, rectangle, false);
}

bool CSprite::CollisionEllipse(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                               float angle, const IntRect* rectangle)
{
    return AnySolidIn(frame, box, x, y, xscale, yscale, angle, rectangle, true);
}

bool CSprite::CollisionLine(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                            float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (frameCount <= 0)
        return false;
    if (!HasMasks())
        return true;
    if (box == nullptr)
        return false;
    if (x1 == x2 || y1 == y2) {
        const IntRect rectangle = Ordered(x1, y1, x2, y2);
        return CollisionRectangle(frame, box, x, y, xscale, yscale, angle, &rectangle);
    }
    const CPlacedFrame placed(*this, frame, x, y, xscale, yscale, angle, true);
    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    if (std::llabs(dx) < std::llabs(dy)) {
        // Steep: one point a row, at the line's exact column there.
        const float slope = static_cast<float>(dx) / static_cast<float>(dy);
        const int64_t first = std::max<int64_t>(std::min(y1, y2), box->top);
        const int64_t last = std::min<int64_t>(std::max(y1, y2), box->bottom);
        for (int64_t ry = first; ry <= last; ++ry) {
            const float rx = static_cast<float>(x1) + static_cast<float>(ry - y1) * slope;
            if (placed.SolidAt(rx, static_cast<float>(ry), false))
                return true;
        }
        return false;
    }
    const float slope = static_cast<float>(dy) / static_cast<float>(dx);
    const int64_t first = std::max<int64_t>(std::min(x1, x2), box->left);
    const int64_t last = std::min<int64_t>(std::max(x1, x2), box->right);
    for (int64_t rx = first; rx <= last; ++rx) {
        const float ry = static_cast<float>(y1) + static_cast<float>(rx - x1) * slope;
        if (placed.SolidAt(static_cast<float>(rx), ry, false))
            return true;
    }
    return false;
}

bool CSprite::CollisionSprite(int32_t frame, const IntRect* box, int32_t x, int32_t y, float xscale, float yscale,
                              float angle, CSprite* other, int32_t otherFrame, const IntRect* otherBox, int32_t otherX,
                              int32_t otherY, float otherXscale, float otherYscale, float otherAngle)
{
    if (other == nullptr || frameCount <= 0 || other->frameCount <= 0 || box == nullptr || otherBox == nullptr)
        return false;
    Span span;
    if (!Overlap(*box, *otherBox, &span))
        return false;
    const bool unrotated = angle == 0 && otherAngle == 0;
    const bool unscaled = unrotated && xscale == 1 && yscale == 1 && otherXscale == 1 && otherYscale == 1;
    const CPlacedFrame mine(*this, frame, x, y, xscale, yscale, angle, !unrotated);
    const CPlacedFrame theirs(*other, otherFrame, otherX, otherY, otherXscale, otherYscale, otherAngle, !unrotated);
    if (mine.Empty() || theirs.Empty())
        return false;
    for (int64_t rx = span.left; rx <= span.right; ++rx) {
        for (int64_t ry = span.top; ry <= span.bottom; ++ry) {
            if (unscaled) {
                if (mine.SolidUnscaled(rx, ry) && theirs.SolidUnscaled(rx, ry))
                    return true;
            } else if (mine.SolidAt(static_cast<float>(rx), static_cast<float>(ry), true) &&
                       theirs.SolidAt(static_cast<float>(rx), static_cast<float>(ry), true)) {
                return true;
            }
        }
    }
    return false;
}
