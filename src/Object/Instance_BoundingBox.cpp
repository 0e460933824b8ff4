// The instance's bounding box from its mask sprite (the mask index, else the sprite), position,
// scales and angle.
#include <algorithm>
#include <cmath>

#include "Code/Code_Operator.h"
#include "Object/Instance_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Angle.h"

namespace {

// One less, held at the bottom of the range (a box far off to the left must not wrap round).
int32_t Before(int32_t value)
{
    return value == INT32_MIN ? value : value - 1;
}

}  // namespace

void CGameInstance::ComputeBoundingBox()
{
    // A negative mask index means the instance has no mask of its own and its sprite serves.
    const CSprite* sprite = Sprite_Get(i_maskindex >= 0 ? i_maskindex : i_spriteindex);
    // Without a sprite the box shrinks to one point, with left equal to right and top equal to
    // bottom. The position is truncated here, not rounded as below.
    if (sprite == nullptr) {
        const int32_t x = Code_TruncateToInt32(i_x);
        const int32_t y = Code_TruncateToInt32(i_y);
        i_bbox[0] = i_bbox[2] = x;
        i_bbox[1] = i_bbox[3] = y;
        i_precise = 0;
        bboxDirty = 0;
        return;
    }
    const float L = static_cast<float>(sprite->bboxLeft);
    const float T = static_cast<float>(sprite->bboxTop);
    const float R = static_cast<float>(sprite->bboxRight);
    const float B = static_cast<float>(sprite->bboxBottom);
    const float ox = static_cast<float>(sprite->xOrigin);
    const float oy = static_cast<float>(sprite->yOrigin);
    const float sx = i_imagescalex;
    const float sy = i_imagescaley;
    int32_t left, top, right, bottom;
    if (i_imageangle == 0) {
        // Right is measured from the rounded left, so a fractional position doesn't alter the
        // width. With L 0, R 31, origin 16, scale 1 and x 100, left is 84 and right 116, which
        // Before makes 115, the last column covered.
        left = Code_RoundToInt32((L - ox) * sx + i_x);
        right = Code_RoundToInt32((R - L + 1) * sx + static_cast<float>(left));
        // A negative scale mirrors the box: scale -1 in the same example gives left 116 and right
        // 84. The swap must precede Before, which has to shorten the larger edge.
        if (right < left)
            std::swap(left, right);
        top = Code_RoundToInt32((T - oy) * sy + i_y);
        bottom = Code_RoundToInt32((B - T + 1) * sy + static_cast<float>(top));
        if (bottom < top)
            std::swap(top, bottom);
        right = Before(right);
        bottom = Before(bottom);
    } else {
        // Edges relative to the origin, the far one past the last pixel. A negative scale may
        // still reverse them, which the min and max of the products below absorb.
        const float x1 = (std::min(L, R) - ox) * sx;
        const float x2 = (std::max(L, R) - ox + 1) * sx;
        const float y1 = (std::min(T, B) - oy) * sy;
        const float y2 = (std::max(T, B) - oy + 1) * sy;
        const float a = i_imageangle * kPi / 180.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // A corner (px, py) turns to (x + c*px + s*py, y + c*py - s*px). The px and py terms vary
        // independently, so adding their separate extremes gives the box without visiting four
        // corners. At 90 degrees, with y1 -8, y2 8 and x 100, left is 92 and right 107.
        left = Code_RoundToInt32(i_x + std::min(c * x1, c * x2) + std::min(s * y1, s * y2));
        right = Before(Code_RoundToInt32(i_x + std::max(c * x1, c * x2) + std::max(s * y1, s * y2)));
        // The s term is subtracted in y, so its maximum gives the top and its minimum the bottom.
        top = Code_RoundToInt32(i_y + std::min(c * y1, c * y2) - std::max(s * x1, s * x2));
        bottom = Before(Code_RoundToInt32(i_y + std::max(c * y1, c * y2) - std::min(s * x1, s * x2)));
    }
    i_bbox[0] = left;
    i_bbox[1] = top;
    i_bbox[2] = right;
    i_bbox[3] = bottom;
    i_precise = sprite->precise;
    bboxDirty = 0;
}
