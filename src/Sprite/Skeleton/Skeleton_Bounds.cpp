/*
 * Collects the bounding-box attachments of a posed skeleton as polygons and answers point, segment
 * and overlap questions about them. Update must run first and again after the pose changes,
 * because the tests read only the polygons stored by its last call. ContainsPoint and
 * IntersectsSegment share the even-odd test BoundsInside, and IntersectsBounds feeds the edges of
 * another object's polygons through IntersectsSegment.
 */
#include "Sprite/Skeleton/Skeleton_Bounds.h"

#include <algorithm>

namespace {

// Counts the edges crossed by a ray running from the point towards larger x; an odd count means
// inside. In a square from 0 to 10, the point (5, 5) crosses only the edge at x 10.
bool BoundsInside(const std::vector<SkeletonPoint>& polygon, float px, float py)
{
    bool inside = false;
    const size_t n = polygon.size();
    // j trails i by one and starts at the last vertex, which closes the polygon. With no vertices
    // n - 1 wraps around, but the loop does not run.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const SkeletonPoint& a = polygon[i];
        const SkeletonPoint& b = polygon[j];
        // The strict comparison on both ends counts a vertex at exactly py once, and it drops
        // horizontal edges before the division by b.y - a.y.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The sign tells on which side of the line from o to a the point b lies; zero means it is on the
// line.
float BoundsCross(const SkeletonPoint& o, const SkeletonPoint& a, const SkeletonPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Checks only the box around a and b, so p must already be known to lie on their line.
bool BoundsOnSegment(const SkeletonPoint& p, const SkeletonPoint& a, const SkeletonPoint& b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool BoundsSegmentsMeet(const SkeletonPoint& p1, const SkeletonPoint& p2, const SkeletonPoint& q1,
                        const SkeletonPoint& q2)
{
    const float d1 = BoundsCross(q1, q2, p1), d2 = BoundsCross(q1, q2, p2);
    const float d3 = BoundsCross(p1, p2, q1), d4 = BoundsCross(p1, p2, q2);
    // Each segment's ends lie strictly on opposite sides of the other: a true crossing. Touching
    // ends and overlapping collinear segments give zeros and are left to the return below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && BoundsOnSegment(p1, q1, q2)) || (d2 == 0 && BoundsOnSegment(p2, q1, q2)) ||
           (d3 == 0 && BoundsOnSegment(q1, p1, p2)) || (d4 == 0 && BoundsOnSegment(q2, p1, p2));
}

}  // namespace

void CSkeletonBounds::Update(const CSkeletonPose& pose)
{
    polygons.clear();
    minX = minY = maxX = maxY = 0;
    bool first = true;
    for (size_t s = 0; s < pose.slots.size(); ++s) {
        const SkeletonAttachment* box = pose.slots[s].attachment;
        if (!box || box->kind != ESkeletonAttachment::BoundingBox || box->vertices.size() < 2)
            continue;
        const int bone = pose.data.slots[s].bone;
        std::vector<SkeletonPoint> polygon;
        for (size_t i = 0; i + 1 < box->vertices.size(); i += 2) {
            const SkeletonPoint p = pose.ToScreen(bone, box->vertices[i], box->vertices[i + 1]);
            polygon.push_back(p);
            // The first point seeds the box. Starting from the zeros instead would stretch a box
            // spanning 50 to 80 back to 0.
            minX = first ? p.x : std::min(minX, p.x);
            minY = first ? p.y : std::min(minY, p.y);
            maxX = first ? p.x : std::max(maxX, p.x);
            maxY = first ? p.y : std::max(maxY, p.y);
            first = false;
        }
        polygons.push_back(std::move(polygon));
    }
}

bool CSkeletonBounds::ContainsPoint(float px, float py) const
{
    for (const std::vector<SkeletonPoint>& polygon : polygons)
        if (BoundsInside(polygon, px, py))
            return true;
    return false;
}

bool CSkeletonBounds::IntersectsSegment(float x1, float y1, float x2, float y2) const
{
    const SkeletonPoint p1{x1, y1}, p2{x2, y2};
    for (const std::vector<SkeletonPoint>& polygon : polygons) {
        // Catches a segment lying wholly inside. Testing one end is enough, since a segment with
        // only its other end inside must cross an edge.
        if (BoundsInside(polygon, x1, y1))
            return true;
        const size_t n = polygon.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++)
            if (BoundsSegmentsMeet(p1, p2, polygon[j], polygon[i]))
                return true;
    }
    return false;
}

bool CSkeletonBounds::IntersectsBounds(const CSkeletonBounds& other) const
{
    // An other polygon lying wholly inside one of these counts, as its edges start inside. One
    // that encloses these without touching an edge does not, so the order of the two objects
    // matters.
    for (const std::vector<SkeletonPoint>& polygon : other.polygons) {
        const size_t n = polygon.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++)
            if (IntersectsSegment(polygon[j].x, polygon[j].y, polygon[i].x, polygon[i].y))
                return true;
    }
    return false;
}
