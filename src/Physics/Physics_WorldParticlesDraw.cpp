// Particle drawing: draws nothing yet.
#include "Physics/Physics_World.h"

void CPhysicsWorld::DrawParticles(uint32_t, int64_t, int32_t, int32_t) const {}

void CPhysicsWorld::DrawParticlesExt(uint32_t, int64_t, int32_t, int32_t, float, float, float, uint32_t, double) const {}
