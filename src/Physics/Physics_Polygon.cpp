#include "Physics/Physics_Polygon.h"

#include <algorithm>
#include <cmath>

namespace {

// The sine of the smallest turn that counts as a corner.
constexpr double kStraight = 1e-5;

bool SamePlace(PhysicsPoint a, PhysicsPoint b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

PhysicsPolygonCheck Physics_CheckPolygon(const PhysicsPoint* points, size_t count)
{
    PhysicsPolygonCheck check;
    if (count < 3)
        return check;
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
        for (size_t j = 0; j < count; ++j) {
            if (j == i || j == next)
                continue;
            const double wx = static_cast<double>(points[j].x) - points[i].x;
            const double wy = static_cast<double>(points[j].y) - points[i].y;
            // Positive when the point lies clockwise of the edge as seen on the screen (y down).
            const double cross = ex * wy - ey * wx;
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
    if (anticlockwise)
        check.fault = clockwise ? PhysicsPolygonFault::NotConvex : PhysicsPolygonFault::AntiClockwise;
    else if (straight)
        check.fault = PhysicsPolygonFault::OneLine;
    return check;
}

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
    case PhysicsPolygonFault::None:
        break;
    }
    return "";
}
