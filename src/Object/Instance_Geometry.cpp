// The instance's shape tests: a cheap test against the bounding box, then, only when precise
// checking is asked for and the mask is precise, the mask sprite's own test.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Code/Code_Operator.h"
#include "Object/Instance_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"

namespace {

// The mask sprite when it exists and has frames.
CSprite* MaskSprite(const CGameInstance* instance)
{
    // A negative mask index means the instance's own sprite serves as its mask: mask -1 with
    // sprite 5 looks up sprite 5. The choice rests on the index alone, so a mask index of 0 or
    // more that finds no usable sprite gives nullptr and does not fall back on the drawn sprite.
    CSprite* sprite = Sprite_Get(instance->i_maskindex >= 0 ? instance->i_maskindex : instance->i_spriteindex);
    return sprite != nullptr && sprite->frameCount > 0 ? sprite : nullptr;
}

IntRect BoxOf(CGameInstance* instance)
{
    // The array order is left, top, right, bottom. Right and bottom are the last pixels covered,
    // so the tests below add 1 to them: a box of 10 to 19 covers 10 up to, but not including, 20.
    const int32_t* b = instance->BoundingBox();
    IntRect box;
    box.left = b[0];
    box.top = b[1];
    box.right = b[2];
    box.bottom = b[3];
    return box;
}

// Marked for removal, or its mask squeezed to nothing by a scale of 0: it meets nothing (the box
// of a zero scale is inverted, and would otherwise meet whatever spans its edge).
bool MeetsNothing(const CGameInstance* instance)
{
    // A zero on either axis is enough. Negative scales pass, since a mirrored mask still has an
    // area.
    return instance->i_marked || instance->i_imagescalex == 0 || instance->i_imagescaley == 0;
}

int32_t Frame(const CGameInstance* instance)
{
    // The image index can carry a fraction while the sprite tests take a whole frame. It is not
    // wrapped to the frame count here.
    return Code_TruncateToInt32(instance->i_imageindex);
}

// The box misses the rectangle (or the instance is marked).
bool Rejects(CGameInstance* instance, float x1, float y1, float x2, float y2)
{
    const IntRect box = BoxOf(instance);
    // The corners may come in any order, so they are sorted first. For a box of 10 to 19, a
    // rectangle starting at x 20 is rejected and one starting at 19.5 is not, while one ending
    // exactly at 10 still touches. The edge is cast before 1 is added, so a right edge at the
    // int32 limit cannot overflow.
    const float xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const float ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    return static_cast<float>(box.right) + 1 <= xmin || static_cast<float>(box.left) > xmax ||
           static_cast<float>(box.bottom) + 1 <= ymin || static_cast<float>(box.top) > ymax || MeetsNothing(instance);
}

IntRect RoundedRect(float x1, float y1, float x2, float y2)
{
    IntRect rect;
    // Sorting before rounding keeps left at or below right and top at or below bottom: corners
    // (30, 5) and (10, 2) give left 10, top 2, right 30, bottom 5.
    rect.left = Code_RoundToInt32(std::min(x1, x2));
    rect.top = Code_RoundToInt32(std::min(y1, y2));
    rect.right = Code_RoundToInt32(std::max(x1, x2));
    rect.bottom = Code_RoundToInt32(std::max(y1, y2));
    return rect;
}

// The skeleton's polygons meet the rectangle: its diagonal or one of its sides crosses them.
bool SkeletonMeetsRectangle(const CSkeletonBounds& bounds, float x1, float y1, float x2, float y2)
{
    return bounds.IntersectsSegment(x1, y1, x2, y2) || bounds.IntersectsSegment(x1, y1, x2, y1) ||
           bounds.IntersectsSegment(x2, y1, x2, y2) || bounds.IntersectsSegment(x2, y2, x1, y2) ||
           bounds.IntersectsSegment(x1, y2, x1, y1);
}

// The room pixels of the overlap of two boxes, visited until `hit` answers true.
template <typename Hit>
bool SkeletonAnyPixel(const IntRect& a, const IntRect& b, Hit hit)
{
    // Both ends are inclusive: spans 0 to 9 and 5 to 20 leave 5 to 9. Boxes that do not overlap
    // give a left above the right, or a top above the bottom, so no pixel is visited and the
    // answer is false. The 64-bit counters let a loop end at the largest int32 without
    // overflowing, and the cost grows with the area of the overlap.
    const int32_t left = std::max(a.left, b.left), right = std::min(a.right, b.right);
    const int32_t top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x)
            if (hit(static_cast<int32_t>(x), static_cast<int32_t>(y)))
                return true;
    return false;
}

// A pixel of the ellipse's box inside both the ellipse and a polygon.
bool SkeletonMeetsEllipse(const CSkeletonBounds& bounds, const IntRect& e)
{
    IntRect box;
    // Rounded outwards so that pixels the polygons only partly reach are visited too: 2.3 to 7.6
    // becomes 2 to 8.
    box.left = static_cast<int32_t>(std::floor(bounds.minX));
    box.top = static_cast<int32_t>(std::floor(bounds.minY));
    box.right = static_cast<int32_t>(std::ceil(bounds.maxX));
    box.bottom = static_cast<int32_t>(std::ceil(bounds.maxY));
    return SkeletonAnyPixel(box, e, [&](int32_t x, int32_t y) {
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        return Geometry_PointInEllipse(e.left, e.top, e.right, e.bottom, px, py) && bounds.ContainsPoint(px, py);
    });
}

// A pixel of the two boxes' overlap inside a polygon and solid in the other's mask sprite.
bool SkeletonMeetsSprite(const CSkeletonBounds& bounds, const IntRect& box, const IntRect& otherBox,
                         CGameInstance& other, CSprite* sprite)
{
    // The polygon is asked first, so the sprite is only consulted for pixels inside it. The box,
    // frame, position, scale and angle passed on must all belong to the instance that owns the
    // sprite.
    return SkeletonAnyPixel(box, otherBox, [&](int32_t x, int32_t y) {
        return bounds.ContainsPoint(static_cast<float>(x), static_cast<float>(y)) &&
               sprite->CollisionPoint(Frame(&other), &otherBox, Code_RoundToInt32(other.i_x),
                                      Code_RoundToInt32(other.i_y), other.i_imagescalex, other.i_imagescaley,
                                      other.i_imageangle, x, y);
    });
}

}  // namespace

bool Geometry_PointInEllipse(int32_t l, int32_t t, int32_t r, int32_t b, float px, float py)
{
    // In 64 bits: the box of a huge or infinite shape is saturated to the int32 range.
    const int64_t left = l, top = t, right = r, bottom = b;
    // The halves are whole numbers: a box of 0 to 9 has a half width of 4 and its centre at 4, so
    // x 8 lies on the edge and x 9 outside. A box only 1 wide has a half width of 0 and holds
    // nothing.
    const float hw = static_cast<float>((right - left) / 2);
    const float hh = static_cast<float>((bottom - top) / 2);
    // A flat ellipse holds no point off its centre line; avoid the division by zero.
    if (hw == 0 || hh == 0)
        return false;
    const float u = (px - static_cast<float>((left + right) / 2)) / hw;
    const float v = (py - static_cast<float>((top + bottom) / 2)) / hh;
    return u * u + v * v <= 1;
}

bool CGameInstance::ContainsPoint(float px, float py, uint8_t precise)
{
    CSkeletonInstance* skeleton = PosedSkeleton();
    const IntRect box = BoxOf(this);
    // Written as a negated "inside" so that a NaN coordinate, which fails every comparison, counts
    // as outside. With a box of 10 to 19, x 19.9 is inside and x 20 is not.
    if (!(static_cast<float>(box.left) <= px && px < static_cast<float>(box.right) + 1 &&
          static_cast<float>(box.top) <= py && py < static_cast<float>(box.bottom) + 1) ||
        MeetsNothing(this))
        return false;
    // A mask is needed even for the plain box answer, unlike in the rectangle, ellipse and line
    // tests, which look for one only after their imprecise answer.
    CSprite* sprite = MaskSprite(this);
    if (sprite == nullptr)
        return false;
    // The mask sprite's own precise flag decides here, whereas the rectangle, ellipse and line
    // tests read the instance's i_precise.
    if (precise != 1 || !sprite->precise)
        return true;
    // The polygons take the point as given; the sprite test below works on whole pixels and gets
    // it rounded.
    if (skeleton != nullptr)
        return skeleton->bounds.ContainsPoint(px, py);
    return sprite->CollisionPoint(Frame(this), &box, Code_RoundToInt32(i_x), Code_RoundToInt32(i_y), i_imagescalex, i_imagescaley,
                                  i_imageangle, Code_RoundToInt32(px), Code_RoundToInt32(py));
}

bool CGameInstance::IntersectsRectangle(float x1, float y1, float x2, float y2, uint8_t precise)
{
    CSkeletonInstance* skeleton = PosedSkeleton();
    if (Rejects(this, x1, y1, x2, y2))
        return false;
    // The box overlap is the final answer here, so an instance without a usable mask can still
    // meet the rectangle. Past this line it cannot, unless it has a skeleton.
    if (precise != 1 || i_precise != 1)
        return true;
    if (skeleton != nullptr)
        return SkeletonMeetsRectangle(skeleton->bounds, x1, y1, x2, y2);
    CSprite* sprite = MaskSprite(this);
    if (sprite == nullptr)
        return false;
    const IntRect box = BoxOf(this);
    const IntRect rect = RoundedRect(x1, y1, x2, y2);
    return sprite->CollisionRectangle(Frame(this), &box, Code_RoundToInt32(i_x), Code_RoundToInt32(i_y), i_imagescalex, i_imagescaley,
                                      i_imageangle, &rect);
}

bool CGameInstance::IntersectsEllipse(float x1, float y1, float x2, float y2, uint8_t precise)
{
    CSkeletonInstance* skeleton = PosedSkeleton();
    if (Rejects(this, x1, y1, x2, y2))
        return false;
    // An ellipse that rounds to no width or height, such as x 10.2 to 10.4, is tested as a
    // rectangle, because Geometry_PointInEllipse finds no point in a flat one.
    if (Code_RoundToInt32(x1) == Code_RoundToInt32(x2) || Code_RoundToInt32(y1) == Code_RoundToInt32(y2))
        return IntersectsRectangle(x1, y1, x2, y2, precise);
    const IntRect e = RoundedRect(x1, y1, x2, y2);
    const IntRect box = BoxOf(this);
    const float cx = (x1 + x2) / 2;
    const float cy = (y1 + y2) / 2;
    const auto corner = [&](int32_t x, int32_t y) {
        return Geometry_PointInEllipse(e.left, e.top, e.right, e.bottom, static_cast<float>(x), static_cast<float>(y));
    };
    // The boxes are known to overlap, so a box that spans the ellipse's centre column or row
    // reaches one of its axes. Otherwise it lies in one quadrant and its nearest corner decides.
    // For an ellipse from (0, 0) to (100, 100) and a box of 90 to 99 both ways, corner (90, 90)
    // gives 0.64 + 0.64 = 1.28, above 1, so they do not meet.
    const bool meets = (cx >= static_cast<float>(box.left) && cx <= static_cast<float>(box.right)) ||
                       (cy >= static_cast<float>(box.top) && cy <= static_cast<float>(box.bottom)) ||
                       corner(box.left, box.top) || corner(box.left, box.bottom) || corner(box.right, box.top) ||
                       corner(box.right, box.bottom);
    if (!meets)
        return false;
    if (precise != 1 || i_precise != 1)
        return true;
    if (skeleton != nullptr)
        return SkeletonMeetsEllipse(skeleton->bounds, e);
    CSprite* sprite = MaskSprite(this);
    if (sprite == nullptr)
        return false;
    return sprite->CollisionEllipse(Frame(this), &box, Code_RoundToInt32(i_x), Code_RoundToInt32(i_y), i_imagescalex, i_imagescaley,
                                    i_imageangle, &e);
}

bool CGameInstance::IntersectsLine(float x1, float y1, float x2, float y2, uint8_t precise)
{
    CSkeletonInstance* skeleton = PosedSkeleton();
    if (Rejects(this, x1, y1, x2, y2))
        return false;
    // Ordered left to right, so only the start can need clipping at the left edge and only the end
    // at the right. The y values swap along to keep the same segment.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const IntRect box = BoxOf(this);
    const float left = static_cast<float>(box.left);
    const float right1 = static_cast<float>(box.right) + 1;
    // A vertical line passed the box test and needs no clipping (and no division by zero).
    if (x2 != x1) {
        // The start slides along the line to the left edge: from (0, 0) to (20, 10) with left at
        // 10, y1 becomes 0 + 10 * 10 / 20 = 5. y1 must be worked out before x1 is overwritten.
        if (x1 < left) {
            y1 += (left - x1) * (y2 - y1) / (x2 - x1);
            x1 = left;
        }
        // The slope still holds with a clipped start. From (10, 5) to (40, 20) with right1 at 30,
        // y2 becomes 20 - 10 * 15 / 30 = 15.
        if (x2 > right1) {
            y2 += (right1 - x2) * (y2 - y1) / (x2 - x1);
            x2 = right1;
        }
    }
    const float top = static_cast<float>(box.top);
    const float bottom1 = static_cast<float>(box.bottom) + 1;
    // Rejects compared only the segment's bounding rectangle, which a diagonal passing a corner of
    // the box can satisfy. With the ends clipped to the box's width, both above or both below
    // means a miss.
    if ((y1 < top && y2 < top) || (y1 >= bottom1 && y2 >= bottom1))
        return false;
    if (precise != 1 || i_precise != 1)
        return true;
    // The mask is required before the skeleton is asked, the reverse of the rectangle and ellipse
    // tests: a skeleton without a usable mask sprite meets no line when precise.
    CSprite* sprite = MaskSprite(this);
    if (sprite == nullptr)
        return false;
    // From here on the ends are the clipped ones, not those the caller passed.
    if (skeleton != nullptr)
        return skeleton->bounds.IntersectsSegment(x1, y1, x2, y2);
    return sprite->CollisionLine(Frame(this), &box, Code_RoundToInt32(i_x), Code_RoundToInt32(i_y), i_imagescalex, i_imagescaley,
                                 i_imageangle, Code_RoundToInt32(x1), Code_RoundToInt32(y1), Code_RoundToInt32(x2), Code_RoundToInt32(y2));
}

bool CGameInstance::Collides(CGameInstance* other, uint8_t precise)
{
    if (other == nullptr || other == this || MeetsNothing(this) || MeetsNothing(other))
        return false;
    CSkeletonInstance* skeleton = PosedSkeleton();
    CSkeletonInstance* otherSkeleton = other->PosedSkeleton();
    const IntRect a = BoxOf(this);
    const IntRect b = BoxOf(other);
    // Touching counts only when a pixel is shared: 0 to 9 meets 9 to 18 but not 10 to 19.
    if (!(b.left < a.right + 1 && a.left < b.right + 1 && b.top < a.bottom + 1 && a.top < b.bottom + 1))
        return false;
    CSprite* mine = MaskSprite(this);
    CSprite* theirs = MaskSprite(other);
    if (mine == nullptr || theirs == nullptr)
        return false;
    // One precise mask of the two is enough to go on to the finer tests.
    if (precise != 1 || (!mine->precise && !theirs->precise))
        return true;
    // Asked both ways round, so the answer does not depend on which of the two instances makes the
    // call.
    if (skeleton != nullptr && otherSkeleton != nullptr)
        return skeleton->bounds.IntersectsBounds(otherSkeleton->bounds) ||
               otherSkeleton->bounds.IntersectsBounds(skeleton->bounds);
    if (skeleton != nullptr)
        return SkeletonMeetsSprite(skeleton->bounds, a, b, *other, theirs);
    // The roles swap: the skeleton's box goes first, and this instance supplies the sprite with
    // its own box second.
    if (otherSkeleton != nullptr)
        return SkeletonMeetsSprite(otherSkeleton->bounds, b, a, *this, mine);
    return mine->CollisionSprite(Frame(this), &a, Code_RoundToInt32(i_x), Code_RoundToInt32(i_y), i_imagescalex, i_imagescaley,
                                 i_imageangle, theirs, Frame(other), &b, Code_RoundToInt32(other->i_x), Code_RoundToInt32(other->i_y),
                                 other->i_imagescalex, other->i_imagescaley, other->i_imageangle);
}
