// The physics particle builtins: particles, regions, drawing and data of the current room's
// physics world (Function_PhysicsParticle.cpp), its particle groups
// (Function_PhysicsParticleGroup.cpp) and the particle system's parameters
// (Function_PhysicsParticleParams.cpp). Type masks, flags and group flags are truncated; ids,
// indices, colours and categories are rounded, except the group index of the group-value getters,
// which is truncated. Without a world each reports "<name>() The current room does not have a
// physics world representation" and answers its default result.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

class CPhysicsWorld;
class IBuffer;

// Bits naming the arguments first to first + count - 1 (from 0).
constexpr uint32_t PhysicsParticle_Args(int32_t first, int32_t count)
{
    return ((1u << count) - 1) << first;
}

// The start of a particle builtin: exactly `count` number arguments read into `values` (else the
// count or type report and null, the result left as it is), the result set to `fallback`, and the
// current world; null after the no-world report, which names the builtin as `shown` when given, or
// after the report of the first argument named in `finite` that is not a finite number.
CPhysicsWorld* PhysicsParticle_Start(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t count,
                                     double* values, double fallback = 0, uint32_t finite = 0,
                                     const char* shown = nullptr);
// The buffer of a rounded id; null after "Illegal Buffer Index".
IBuffer* PhysicsParticle_Buffer(double id);
// A flag word argument: truncated toward zero, its bits kept.
uint32_t PhysicsParticle_Flags(double value);

// Particles.
FUNCTION_BUILTIN(F_PhysicsParticleCreate);
FUNCTION_BUILTIN(F_PhysicsParticleDelete);
FUNCTION_BUILTIN(F_PhysicsParticleDeleteRegionCircle);
FUNCTION_BUILTIN(F_PhysicsParticleDeleteRegionBox);
FUNCTION_BUILTIN(F_PhysicsParticleDeleteRegionPoly);
FUNCTION_BUILTIN(F_PhysicsParticleSetFlags);
FUNCTION_BUILTIN(F_PhysicsParticleSetCategoryFlags);
FUNCTION_BUILTIN(F_PhysicsParticleDraw);
FUNCTION_BUILTIN(F_PhysicsParticleDrawExt);
FUNCTION_BUILTIN(F_PhysicsParticleCount);
FUNCTION_BUILTIN(F_PhysicsParticleGetData);
FUNCTION_BUILTIN(F_PhysicsParticleGetDataParticle);

// Groups.
FUNCTION_BUILTIN(F_PhysicsParticleGroupBegin);
FUNCTION_BUILTIN(F_PhysicsParticleGroupCircle);
FUNCTION_BUILTIN(F_PhysicsParticleGroupBox);
FUNCTION_BUILTIN(F_PhysicsParticleGroupPolygon);
FUNCTION_BUILTIN(F_PhysicsParticleGroupAddPoint);
FUNCTION_BUILTIN(F_PhysicsParticleGroupEnd);
FUNCTION_BUILTIN(F_PhysicsParticleGroupJoin);
FUNCTION_BUILTIN(F_PhysicsParticleGroupDelete);
FUNCTION_BUILTIN(F_PhysicsParticleGroupCount);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetData);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetMass);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetInertia);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetCentreX);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetCentreY);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetVelX);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetVelY);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetAngVel);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetX);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetY);
FUNCTION_BUILTIN(F_PhysicsParticleGroupGetAngle);
FUNCTION_BUILTIN(F_PhysicsParticleSetGroupFlags);
FUNCTION_BUILTIN(F_PhysicsParticleGetGroupFlags);

// The particle system's parameters.
FUNCTION_BUILTIN(F_PhysicsParticleGetMaxCount);
FUNCTION_BUILTIN(F_PhysicsParticleGetRadius);
FUNCTION_BUILTIN(F_PhysicsParticleGetDensity);
FUNCTION_BUILTIN(F_PhysicsParticleGetDamping);
FUNCTION_BUILTIN(F_PhysicsParticleGetGravityScale);
FUNCTION_BUILTIN(F_PhysicsParticleSetMaxCount);
FUNCTION_BUILTIN(F_PhysicsParticleSetRadius);
FUNCTION_BUILTIN(F_PhysicsParticleSetDensity);
FUNCTION_BUILTIN(F_PhysicsParticleSetDamping);
FUNCTION_BUILTIN(F_PhysicsParticleSetGravityScale);
