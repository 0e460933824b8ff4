// The message a world's particle operation gives when the solver refuses it.
#pragma once

#include "Physics/Particle/Physics_ParticleSystem.h"

// Reports "physics particle <what>: <reason>" as a non-fatal error.
void PhysicsParticle_Report(const char* what, EParticleResult why);
