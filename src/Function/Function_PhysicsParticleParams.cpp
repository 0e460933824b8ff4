// The builtins of the particle system's parameters: the maximum count, the radius (pixels), the
// density, the damping and the gravity scale. A refused value leaves the parameter as it was.
#include "Function/Function_Game.h"
#include "Function/Function_Physics.h"
#include "Function/Function_PhysicsParticle.h"
#include "Physics/Physics_World.h"

namespace {

using ParameterGetter = double (*)(const CPhysicsWorld& world);
using ParameterSetter = bool (CPhysicsWorld::*)(float value);

// (): the parameter; -1 without a world, whose report names the builtin as `shown`.
void GetParameter(ScriptValue* result, int32_t argc, const ScriptValue* args, const char* shown,
                  ParameterGetter get)
{
    double v[1];
    if (const CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 0, v, -1, 0, shown))
        Function_SetReal(result, get(*world));
}

// (value): a finite number for the setter.
void SetParameter(ScriptValue* result, int32_t argc, const ScriptValue* args, ParameterSetter set)
{
    double v[1];
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v, 0, PhysicsParticle_Args(0, 1)))
        (world->*set)(Game_Float(v[0]));
}

}  // namespace

FUNCTION_BUILTIN(F_PhysicsParticleGetMaxCount)
{
    GetParameter(result, argc, args, "physics_particle_max_count",
                 [](const CPhysicsWorld& world) -> double { return world.Particles().MaxCount(); });
}

FUNCTION_BUILTIN(F_PhysicsParticleGetRadius)
{
    GetParameter(result, argc, args, "physics_particle_radius",
                 [](const CPhysicsWorld& world) -> double { return world.GetParticleRadius(); });
}

FUNCTION_BUILTIN(F_PhysicsParticleGetDensity)
{
    GetParameter(result, argc, args, "physics_particle_density",
                 [](const CPhysicsWorld& world) -> double { return world.Particles().Density(); });
}

FUNCTION_BUILTIN(F_PhysicsParticleGetDamping)
{
    GetParameter(result, argc, args, "physics_particle_damping",
                 [](const CPhysicsWorld& world) -> double { return world.Particles().Damping(); });
}

FUNCTION_BUILTIN(F_PhysicsParticleGetGravityScale)
{
    GetParameter(result, argc, args, "physics_particle_gravity_scale",
                 [](const CPhysicsWorld& world) -> double { return world.Particles().GravityScale(); });
}

// (count, rounded): 0 for no maximum; a count below the particles there is refused.
FUNCTION_BUILTIN(F_PhysicsParticleSetMaxCount)
{
    double v[1];
    if (CPhysicsWorld* world = PhysicsParticle_Start(result, argc, args, 1, v, 0, PhysicsParticle_Args(0, 1)))
        world->SetParticleMaxCount(Game_Round(v[0]));
}

FUNCTION_BUILTIN(F_PhysicsParticleSetRadius)
{
    SetParameter(result, argc, args, &CPhysicsWorld::SetParticleRadius);
}

FUNCTION_BUILTIN(F_PhysicsParticleSetDensity)
{
    SetParameter(result, argc, args, &CPhysicsWorld::SetParticleDensity);
}

FUNCTION_BUILTIN(F_PhysicsParticleSetDamping)
{
    SetParameter(result, argc, args, &CPhysicsWorld::SetParticleDamping);
}

FUNCTION_BUILTIN(F_PhysicsParticleSetGravityScale)
{
    SetParameter(result, argc, args, &CPhysicsWorld::SetParticleGravityScale);
}
