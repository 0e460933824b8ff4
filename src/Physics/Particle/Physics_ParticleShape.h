// The shapes particle groups are filled from and particle regions are deleted by: a circle or an
// axis-aligned box centred on the origin, or a convex polygon of at most 8 points, in metres.
#pragma once

#include "Physics/Particle/Physics_ParticleVec.h"

#include <cstdint>

enum class EParticleShape : uint8_t { None, Circle, Box, Polygon };

constexpr int32_t kParticlePolygonMax = 8;

struct CParticleShape {
    EParticleShape kind = EParticleShape::None;
    float radius = 0;                          // circle
    CParticleVec half;                         // box half extents
    CParticleVec points[kParticlePolygonMax];  // polygon points; the hull, counter-clockwise, once made
    int32_t count = 0;
};

CParticleShape ParticleShape_Circle(float radius);
CParticleShape ParticleShape_Box(float halfWidth, float halfHeight);
// A polygon of the first 8 of the points, turned into their convex hull; kind None when the points
// are fewer than 3, not finite or all on one line.
CParticleShape ParticleShape_Polygon(const CParticleVec* points, int32_t count);
// Whether the shape has a positive finite size (a polygon: a hull of at least 3 points).
bool ParticleShape_Valid(const CParticleShape& shape);
// Whether p lies inside the shape or within tolerance of its edge.
bool ParticleShape_Contains(const CParticleShape& shape, CParticleVec p, float tolerance);
// The shape's bounding box.
void ParticleShape_Bounds(const CParticleShape& shape, CParticleVec& lower, CParticleVec& upper);
