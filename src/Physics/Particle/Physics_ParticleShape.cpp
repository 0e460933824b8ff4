/*
 * Makes the shapes that particle groups are filled from and answers whether they are usable, which
 * points they contain and how far they reach. Shapes lie around their own origin.
 * ParticleShape_Polygon turns loose points into a convex outline of positive winding, and
 * ParticleShape_Contains depends on that order. The circle and box makers take their sizes
 * unchecked, so ParticleShape_Valid has to judge them.
 */
#include "Physics/Particle/Physics_ParticleShape.h"

#include <algorithm>
#include <cmath>

CParticleShape ParticleShape_Circle(float radius)
{
    CParticleShape shape;
    shape.kind = EParticleShape::Circle;
    shape.radius = radius;
    return shape;
}

CParticleShape ParticleShape_Box(float halfWidth, float halfHeight)
{
    CParticleShape shape;
    shape.kind = EParticleShape::Box;
    shape.half = {halfWidth, halfHeight};
    return shape;
}

// Points may come in any order, with duplicates or inner points, which the hull drops. Points
// beyond the maximum are ignored. Non-finite points, too few of them or too little area give a
// default shape.
CParticleShape ParticleShape_Polygon(const CParticleVec* points, int32_t count)
{
    CParticleShape shape;
    const int32_t n = std::clamp(count, 0, kParticlePolygonMax);
    CParticleVec sorted[kParticlePolygonMax];
    for (int32_t i = 0; i < n; ++i) {
        if (!ParticleVec_Finite(points[i]))
            return shape;
        sorted[i] = points[i];
    }
    if (n < 3)
        return shape;
    std::sort(sorted, sorted + n,
              [](CParticleVec a, CParticleVec b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain: the lower hull left to right, then the upper right to left, each dropping
    // points that do not turn left; the last point of the second chain repeats the first.
    CParticleVec hull[2 * kParticlePolygonMax];
    int32_t k = 0;
    // The floor is the count needed before a point may be dropped; it keeps the second chain from
    // eating into the finished lower hull.
    const auto push = [&](CParticleVec p, int32_t floor) {
        while (k >= floor && ParticleVec_Cross(hull[k - 1] - hull[k - 2], p - hull[k - 1]) <= 0)
            --k;
        hull[k++] = p;
    };
    for (int32_t j = 0; j < n; ++j)
        push(sorted[j], 2);
    const int32_t lower = k + 1;
    for (int32_t j = n - 2; j >= 0; --j)
        push(sorted[j], lower);
    --k;
    // Twice the enclosed area, positive because the hull turns left.
    float area = 0;
    for (int32_t i = 0; i < k; ++i)
        area += ParticleVec_Cross(hull[i], hull[(i + 1) % k]);
    float extent = 0;
    for (int32_t i = 0; i < k; ++i)
        extent = std::max({extent, std::fabs(hull[i].x), std::fabs(hull[i].y)});
    // The limit grows with the largest coordinate, where float rounding is coarser. A square of
    // side 0.001 near (10, 10) has a doubled area of 0.000002 against a limit of 0.0001 and is
    // refused.
    if (k < 3 || !(area > 1e-6f * extent * extent))
        return shape;
    shape.kind = EParticleShape::Polygon;
    shape.count = k;
    std::copy(hull, hull + k, shape.points);
    return shape;
}

// Does not test a polygon's convexity or winding; those come from ParticleShape_Polygon.
bool ParticleShape_Valid(const CParticleShape& shape)
{
    switch (shape.kind) {
    case EParticleShape::Circle:
        return std::isfinite(shape.radius) && shape.radius > 0;
    case EParticleShape::Box:
        return ParticleVec_Finite(shape.half) && shape.half.x > 0 && shape.half.y > 0;
    case EParticleShape::Polygon:
        if (shape.count < 3 || shape.count > kParticlePolygonMax)
            return false;
        for (int32_t i = 0; i < shape.count; ++i)
            if (!ParticleVec_Finite(shape.points[i]))
                return false;
        return true;
    case EParticleShape::None:
        break;
    }
    return false;
}

bool ParticleShape_Contains(const CParticleShape& shape, CParticleVec p, float tolerance)
{
    switch (shape.kind) {
    case EParticleShape::Circle: {
        const float r = shape.radius + tolerance;
        return ParticleVec_LengthSq(p) <= r * r;
    }
    case EParticleShape::Box:
        return std::fabs(p.x) <= shape.half.x + tolerance && std::fabs(p.y) <= shape.half.y + tolerance;
    case EParticleShape::Polygon:
        if (!ParticleShape_Valid(shape))
            return false;
        for (int32_t i = 0; i < shape.count; ++i) {
            const CParticleVec a = shape.points[i];
            const CParticleVec edge = shape.points[(i + 1) % shape.count] - a;
            // The cross product is the distance from the edge times its length, so the tolerance
            // is scaled instead of dividing. For the edge (0, 0) to (2, 0) and the point (1, -0.1)
            // it is -0.2; a tolerance of 0.05 allows -0.1, so the point is outside.
            if (ParticleVec_Cross(edge, p - a) < -tolerance * ParticleVec_Length(edge))
                return false;
        }
        return true;
    case EParticleShape::None:
        break;
    }
    return false;
}

// CreateGroup calls this before it validates the shape, so odd input has to be bearable: the
// polygon count is capped at the array size, and a shape without a kind gives an empty box at the
// origin.
void ParticleShape_Bounds(const CParticleShape& shape, CParticleVec& lower, CParticleVec& upper)
{
    switch (shape.kind) {
    case EParticleShape::Circle:
        lower = {-shape.radius, -shape.radius};
        upper = {shape.radius, shape.radius};
        return;
    case EParticleShape::Box:
        lower = {-shape.half.x, -shape.half.y};
        upper = shape.half;
        return;
    case EParticleShape::Polygon:
        lower = upper = shape.points[0];
        for (int32_t i = 1; i < std::min(shape.count, kParticlePolygonMax); ++i) {
            lower = {std::min(lower.x, shape.points[i].x), std::min(lower.y, shape.points[i].y)};
            upper = {std::max(upper.x, shape.points[i].x), std::max(upper.y, shape.points[i].y)};
        }
        return;
    case EParticleShape::None:
        break;
    }
    lower = upper = {};
}
