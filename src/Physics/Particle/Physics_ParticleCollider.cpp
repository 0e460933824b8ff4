/*
 * Measures how far a point lies from a circle, polygon or edge and which way leads out of it.
 * ParticleCollider_Surface picks the measuring function by kind. These functions read the fixed
 * point array unchecked, so a collider has to pass ParticleCollider_Valid first, and
 * ParticleCollider_Bounds relies on the same check. No state is kept between calls.
 */
#include "Physics/Particle/Physics_ParticleCollider.h"

#include <algorithm>
#include <cmath>

namespace {

// The point of segment ab nearest p.
CParticleVec ClosestOnSegment(CParticleVec a, CParticleVec b, CParticleVec p)
{
    const CParticleVec ab = b - a;
    const float len2 = ParticleVec_LengthSq(ab);
    // A segment of no length would divide by zero, so t stays 0 and the answer is a.
    const float t = len2 > 0 ? std::clamp(ParticleVec_Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + t * ab;
}

// The unit vector along v, or fallback when v has no length.
CParticleVec Normalised(CParticleVec v, CParticleVec fallback)
{
    const float len = ParticleVec_Length(v);
    return len > 1e-12f ? (1.0f / len) * v : fallback;
}

bool CircleSurface(const CParticleCollider& c, CParticleVec point, CParticleSurface& out)
{
    const CParticleVec d = point - c.points[0];
    // A point on the centre has no direction of its own and gets (0, -1), at distance -radius.
    out.normal = Normalised(d, {0, -1});
    out.distance = ParticleVec_Length(d) - c.radius;
    return true;
}

// Takes the largest signed distance to a face line. If it is not positive the point is inside and
// that face is the nearest way out. Outside, the nearest boundary point decides instead, because
// face lines run on past the corners: for a box from (0, 0) to (2, 2) and the point (3, 3), the
// face distance is 1 but the corner is 1.41 away.
bool PolygonSurface(const CParticleCollider& c, CParticleVec point, CParticleSurface& out)
{
    float area = 0;
    // Twice the signed area; its sign alone matters, as it tells the winding.
    for (int32_t i = 0; i < c.count; ++i)
        area += ParticleVec_Cross(c.points[i], c.points[(i + 1) % c.count]);
    const float side = area >= 0 ? 1.0f : -1.0f;  // outward normals turn right of counter-clockwise edges
    float separation = -INFINITY;
    CParticleVec faceNormal;
    float outside = INFINITY;
    CParticleVec nearest;
    for (int32_t i = 0; i < c.count; ++i) {
        const CParticleVec a = c.points[i];
        const CParticleVec b = c.points[(i + 1) % c.count];
        const CParticleVec edge = b - a;
        const CParticleVec n = Normalised({side * edge.y, -side * edge.x}, {0, -1});
        const float s = ParticleVec_Dot(n, point - a);
        if (s > separation) {
            separation = s;
            faceNormal = n;
        }
        const CParticleVec q = ClosestOnSegment(a, b, point);
        const float d2 = ParticleVec_LengthSq(point - q);
        if (d2 < outside) {
            outside = d2;
            nearest = q;
        }
    }
    if (separation <= 0) {
        // Inside, the direction from the nearest boundary point would aim inwards, so the face
        // normal is used. The radius rounds the polygon outwards in both cases.
        out.distance = separation - c.radius;
        out.normal = faceNormal;
    } else {
        out.distance = std::sqrt(outside) - c.radius;
        out.normal = Normalised(point - nearest, faceNormal);
    }
    return true;
}

// For the edge (0, 0) to (2, 0), n is (0, -1). A move from (1, -1) to (1, 0.2) gives fromSide 1
// and toSide -0.2, a crossing, so the normal stays (0, -1) and the distance is -0.2 - radius.
bool EdgeSurface(const CParticleCollider& c, CParticleVec from, CParticleVec point, CParticleSurface& out)
{
    const CParticleVec a = c.points[0];
    const CParticleVec b = c.points[1];
    const CParticleVec edge = b - a;
    const CParticleVec n = Normalised({edge.y, -edge.x}, {0, -1});
    const float fromSide = ParticleVec_Dot(n, from - a);
    const float toSide = ParticleVec_Dot(n, point - a);
    const float along = ParticleVec_Dot(point - a, edge);
    // The projection is left unnormalised, hence the comparison with the squared length.
    const bool within = along >= 0 && along <= ParticleVec_LengthSq(edge);
    if (within && (fromSide >= 0) != (toSide >= 0)) {
        // Crossed the line between the ends: pushed back to the side it came from.
        const CParticleVec back = fromSide >= 0 ? n : -1.0f * n;
        out.normal = back;
        out.distance = ParticleVec_Dot(back, point - a) - c.radius;
        return true;
    }
    // No crossing, or the point is past an end: plain distance to the segment. The starting side
    // decides the normal when the point lies on the segment itself.
    const CParticleVec q = ClosestOnSegment(a, b, point);
    out.normal = Normalised(point - q, fromSide >= 0 ? n : -1.0f * n);
    out.distance = ParticleVec_Length(point - q) - c.radius;
    return true;
}

}  // namespace

bool ParticleCollider_Valid(const CParticleCollider& collider)
{
    // Stays 0 for an unknown kind, which is then rejected.
    int32_t need = 0;
    switch (collider.kind) {
    case EParticleCollider::Circle:
        need = 1;
        break;
    case EParticleCollider::Polygon:
        need = 3;
        break;
    case EParticleCollider::Edge:
        need = 2;
        break;
    }
    // The count must be checked before the loop below uses it to index the points.
    if (need == 0 || collider.count < need || collider.count > kParticleColliderPoints)
        return false;
    for (int32_t i = 0; i < collider.count; ++i)
        if (!ParticleVec_Finite(collider.points[i]))
            return false;
    return std::isfinite(collider.radius) && collider.radius >= 0 && ParticleVec_Finite(collider.centre) &&
           ParticleVec_Finite(collider.velocity) && std::isfinite(collider.angularVelocity);
}

bool ParticleCollider_Surface(const CParticleCollider& collider, CParticleVec from, CParticleVec point,
                              CParticleSurface& out)
{
    switch (collider.kind) {
    case EParticleCollider::Circle:
        return CircleSurface(collider, point, out);
    case EParticleCollider::Polygon:
        return PolygonSurface(collider, point, out);
    case EParticleCollider::Edge:
        return EdgeSurface(collider, from, point, out);
    }
    // An unknown kind leaves out untouched.
    return false;
}

// A circle has one point, so its box comes from the growth alone: centre (1, 1), radius 0.5 and
// margin 0.1 give 0.4 to 1.6 on both axes.
void ParticleCollider_Bounds(const CParticleCollider& collider, float margin, CParticleVec& lower, CParticleVec& upper)
{
    lower = upper = collider.points[0];
    for (int32_t i = 1; i < collider.count; ++i) {
        lower = {std::min(lower.x, collider.points[i].x), std::min(lower.y, collider.points[i].y)};
        upper = {std::max(upper.x, collider.points[i].x), std::max(upper.y, collider.points[i].y)};
    }
    const float grow = margin + collider.radius;
    lower -= CParticleVec{grow, grow};
    upper += CParticleVec{grow, grow};
}

CParticleCollider ParticleCollider_Box(float left, float top, float right, float bottom)
{
    CParticleCollider c;
    c.kind = EParticleCollider::Polygon;
    c.count = 4;
    c.points[0] = {left, top};
    c.points[1] = {right, top};
    c.points[2] = {right, bottom};
    c.points[3] = {left, bottom};
    return c;
}
