// What the particle solver steps against in a world: the world's bodies as colliders, and the
// impulses the particles gave back applied to those bodies.
#pragma once

#include <vector>

#include "Physics/Particle/Physics_ParticleCollider.h"

class b2Body;
class CPhysicsWorld;

// Every non-sensor fixture of every enabled body, in world metres, bodies in the world's object
// order and fixtures in number order; a chain gives one edge a segment. bodies[c.body] is the
// body of collider c. Both lists are replaced.
void PhysicsParticles_Colliders(const CPhysicsWorld& world, std::vector<CParticleCollider>& colliders,
                                std::vector<b2Body*>& bodies);
// Applies each finite impulse at its point to its dynamic body, waking it; impulses naming no
// body of the list are skipped.
void PhysicsParticles_ApplyImpulses(const std::vector<CParticleImpulse>& impulses, const std::vector<b2Body*>& bodies);
