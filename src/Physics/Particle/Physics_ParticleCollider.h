// What the particles are stepped against: the solid shapes of the world's bodies, in world metres,
// each with its body's motion, filled by the world before every step. A particle that meets one is
// put back on its surface, one particle radius out; a dynamic body takes the opposite impulse.
#pragma once

#include "Physics/Particle/Physics_ParticleVec.h"

#include <cstdint>
#include <vector>

enum class EParticleCollider : uint8_t { Circle, Polygon, Edge };

constexpr int32_t kParticleColliderPoints = 8;

struct CParticleCollider {
    EParticleCollider kind = EParticleCollider::Polygon;
    // Circle: points[0] is the centre. Polygon: a convex polygon of count points in either winding.
    // Edge: the segment points[0] to points[1], solid on both sides.
    CParticleVec points[kParticleColliderPoints];
    int32_t count = 0;
    float radius = 0;
    // The body: its centre of mass, velocity and angular velocity (radians per second); whether it
    // is dynamic (takes impulses) and the number the impulses name it by.
    CParticleVec centre;
    CParticleVec velocity;
    float angularVelocity = 0;
    bool dynamic = false;
    int32_t body = -1;
};

// The impulse (kilogram metres per second) a particle gave a dynamic body at a point.
struct CParticleImpulse {
    int32_t body = -1;
    CParticleVec point;
    CParticleVec impulse;
};

// Where a point lies against a valid collider: its signed distance from the surface (negative inside) and
// the surface's outward normal nearest to it. `from` is where the point comes from this step: it
// decides the side of an edge the point is on and so catches a point crossing it.
struct CParticleSurface {
    float distance = 0;
    CParticleVec normal;
};
bool ParticleCollider_Surface(const CParticleCollider& collider, CParticleVec from, CParticleVec point,
                              CParticleSurface& out);
// The collider's bounding box, grown by margin.
void ParticleCollider_Bounds(const CParticleCollider& collider, float margin, CParticleVec& lower, CParticleVec& upper);
// Whether the collider is usable: a known kind, enough points, all finite.
bool ParticleCollider_Valid(const CParticleCollider& collider);
// A static axis-aligned box, top-left to bottom-right.
CParticleCollider ParticleCollider_Box(float left, float top, float right, float bottom);
