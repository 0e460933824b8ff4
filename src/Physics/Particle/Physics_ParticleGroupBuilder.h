// The particle group a world's scripts build step by step: begin sets everything but the shape;
// the shape (a circle, a box, or a polygon given point by point) stays from one group to the next,
// so consecutive groups can share it. Metres and radians.
#pragma once

#include "Physics/Particle/Physics_ParticleSystem.h"

class CParticleGroupBuilder {
public:
    // Every value of the definition but its shape.
    void Begin(const CParticleGroupDef& values);
    void Circle(float radius);                    // |radius|
    void Box(float halfWidth, float halfHeight);  // |half extents|
    void Polygon();                               // an empty polygon
    // Appends a point (relative to the group position) to a polygon of fewer than 8; else nothing.
    void AddPoint(CParticleVec point);
    // The group made from the definition: its slot, or -1 with the reason in *why (a polygon of
    // fewer than 3 points or all on a line has no area).
    int32_t End(CParticleSystem& system, EParticleResult* why = nullptr) const;

    const CParticleGroupDef& Definition() const { return m_def; }
    int32_t PointCount() const { return m_pointCount; }

private:
    CParticleGroupDef m_def;
    CParticleVec m_points[kParticlePolygonMax];
    int32_t m_pointCount = 0;
};
