/*
 * Decides whether a list of points is a polygon the physics library can take, and builds its
 * convex hull. Physics_CheckPolygon looks for shared places, then for the side on which points lie
 * of each edge, and asks Physics_PolygonHull about the area only when both tests pass.
 * Physics_PolygonFaultText words the result.
 */
#include "Physics/Physics_Polygon.h"

#include <algorithm>
#include <cmath>

namespace {

// The sine of the smallest turn that counts as a corner.
constexpr double kStraight = 1e-5;

// Exact equality only; points that are merely close are left to the weld in the hull.
bool SamePlace(PhysicsPoint a, PhysicsPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// Twice the signed area of the triangle o, a, b: negative when b lies to the right of the line
// from o to a, with y up.
float Cross(PhysicsPoint o, PhysicsPoint a, PhysicsPoint b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

PhysicsPolygonCheck Physics_CheckPolygon(const PhysicsPoint* points, size_t count)
{
    PhysicsPolygonCheck check;
    if (count < 3)
        return check;
    // Shared places come first: a zero-length edge would make both cross and bound 0 below, and
    // pass for three points on one line.
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (SamePlace(points[i], points[j])) {
                check.fault = PhysicsPolygonFault::OneLine;
                check.samePlace = true;
                check.line[0] = static_cast<int32_t>(i);
                check.line[1] = check.line[2] = static_cast<int32_t>(j);
                return check;
            }
        }
    }
    bool clockwise = false;
    bool anticlockwise = false;
    bool straight = false;
    for (size_t i = 0; i < count; ++i) {
        const size_t next = (i + 1) % count;
        const double ex = static_cast<double>(points[next].x) - points[i].x;
        const double ey = static_cast<double>(points[next].y) - points[i].y;
        // Testing every point, not just the next corner, also catches a star, whose corners all
        // turn the same way while its edges have points on both sides.
        for (size_t j = 0; j < count; ++j) {
            if (j == i || j == next)
                continue;
            const double wx = static_cast<double>(points[j].x) - points[i].x;
            const double wy = static_cast<double>(points[j].y) - points[i].y;
            // Positive when the point lies clockwise of the edge as seen on the screen (y down).
            const double cross = ex * wy - ey * wx;
            // The cross product is both lengths times the sine of the angle, so the bound grows
            // with them and the test does not depend on size. Edge (2, 0) and point offset (2, 2)
            // give a cross of 4 against about 0.00006: clockwise.
            const double bound = kStraight * std::hypot(ex, ey) * std::hypot(wx, wy);
            if (cross > bound) {
                clockwise = true;
            } else if (cross < -bound) {
                anticlockwise = true;
            } else if (!straight) {
                straight = true;
                check.line[0] = static_cast<int32_t>(i);
                check.line[1] = static_cast<int32_t>(next);
                check.line[2] = static_cast<int32_t>(j);
                std::sort(check.line, check.line + 3);
            }
        }
    }
    // A wrong order outranks a straight corner, so a shape with both is reported for its order.
    if (anticlockwise)
        check.fault = clockwise ? PhysicsPolygonFault::NotConvex : PhysicsPolygonFault::AntiClockwise;
    else if (straight)
        check.fault = PhysicsPolygonFault::OneLine;
    else if (Physics_PolygonHull(std::vector<PhysicsPoint>(points, points + count)).empty())
        check.fault = PhysicsPolygonFault::NoArea;
    return check;
}

// Prints the indices as they stand, so a caller that reordered its points maps them back first.
std::string Physics_PolygonFaultText(const PhysicsPolygonCheck& check)
{
    switch (check.fault) {
    case PhysicsPolygonFault::AntiClockwise:
        return "is ordered anti-clockwise on the screen";
    case PhysicsPolygonFault::NotConvex:
        return "is not convex";
    case PhysicsPolygonFault::OneLine:
        if (check.samePlace)
            return "has points " + std::to_string(check.line[0]) + " and " + std::to_string(check.line[1]) +
                   " at one place";
        return "has points " + std::to_string(check.line[0]) + ", " + std::to_string(check.line[1]) + " and " +
               std::to_string(check.line[2]) + " on one line";
    case PhysicsPolygonFault::NoArea:
        return "has no area";
    case PhysicsPolygonFault::None:
        break;
    }
    return "";
}

float Physics_DistanceSquared(PhysicsPoint a, PhysicsPoint b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

std::vector<PhysicsPoint> Physics_PolygonHull(const std::vector<PhysicsPoint>& points)
{
    // Points closer than half the slop are one, as the library welds them.
    const float weld = 0.5f * PHYSICS_LINEAR_SLOP;
    std::vector<PhysicsPoint> unique;
    for (const PhysicsPoint& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return {};
        bool seen = false;
        // Compared only with the points kept so far, within 0.0025 metres: of x = 0, 0.002 and
        // 0.004 on one row, the second is dropped and the third stays.
        for (const PhysicsPoint& kept : unique)
            seen = seen || Physics_DistanceSquared(point, kept) < weld * weld;
        if (!seen)
            unique.push_back(point);
    }
    const size_t n = unique.size();
    if (n < 3)
        return {};
    // Gift wrapping from the rightmost (then lowest) point; collinear points are passed over for
    // the farther one.
    size_t start = 0;
    // An extreme point is sure to be a hull corner, so the walk can end by coming back to it.
    for (size_t i = 1; i < n; ++i) {
        if (unique[i].x > unique[start].x || (unique[i].x == unique[start].x && unique[i].y < unique[start].y))
            start = i;
    }
    std::vector<PhysicsPoint> hull;
    size_t current = start;
    do {
        hull.push_back(unique[current]);
        size_t next = current == 0 ? 1 : 0;
        for (size_t j = 0; j < n; ++j) {
            if (j == current || j == next)
                continue;
            const float c = Cross(unique[current], unique[next], unique[j]);
            // Any point right of the current line takes over as next, which leaves the rest on the
            // left and makes the hull run anti-clockwise. From (1, 0) in a unit square, (0, 0)
            // gives way to (1, 1).
            if (c < 0 || (c == 0 && Physics_DistanceSquared(unique[j], unique[current]) >
                                        Physics_DistanceSquared(unique[next], unique[current])))
                next = j;
        }
        current = next;
    } while (current != start && hull.size() <= n);
    // If rounding keeps the walk from reaching its start, the loop stops at n + 1 corners and the
    // hull is refused here.
    if (hull.size() < 3 || hull.size() > n)
        return {};
    float area = 0;
    // A fan of triangles from the first corner; a unit square adds 0.5 twice.
    for (size_t i = 1; i + 1 < hull.size(); ++i)
        area += 0.5f * Cross(hull[0], hull[i], hull[i + 1]);
    for (size_t i = 0; i < hull.size(); ++i) {
        if (Physics_DistanceSquared(hull[i], hull[(i + 1) % hull.size()]) <= weld * weld)
            return {};
    }
    // Written as a negation so that an area that is not a number is refused too.
    if (!(area > PHYSICS_MINIMUM_AREA))
        return {};
    return hull;
}
