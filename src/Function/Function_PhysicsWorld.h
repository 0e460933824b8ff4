// The physics world, fixture and force builtins (registered by PhysicsFunctions_RegisterWorld)
// and what they share: the world, body and fixture checks with their reports, and the walk over
// the instances a target names.
#pragma once

#include <cstdint>
#include <functional>

#include "Function/Function_Physics.h"

class CGameInstance;
class CPhysicsFixture;
class CPhysicsObject;
class CPhysicsWorld;

// The target of the whole current room.
constexpr int32_t PHYSICS_TARGET_ROOM = -3;

// The current room's world. Without one the report is kPhysicsNoWorld, or kPhysicsNoRoom when
// `roomText` is set and there is no current room at all; null then.
CPhysicsWorld* PhysicsWorldFunction_World(bool roomText);
// Self's physics object, or null with kPhysicsNoBody.
CPhysicsObject* PhysicsWorldFunction_Body(const CGameInstance* self);
// The fixture template of a rounded id, or null with kPhysicsNoFixture.
CPhysicsFixture* PhysicsWorldFunction_Fixture(double id);
// A flag of this family: true above 0.5.
inline bool PhysicsWorldFunction_Flag(double x)
{
    return x > 0.5;
}
// Narrows values[first] to values[first + count - 1] to single precision, as the library takes
// them, then refuses the first that is not finite as PhysicsFunction_Finite does (so 1e300 is
// refused as well as NaN).
bool PhysicsWorldFunction_Finite(double* values, int32_t first, int32_t count);

// Reports `format` with the id that names no instance.
void PhysicsWorldFunction_ReportLost(const char* format, int32_t id);

// Visits the instances a target names: -1 self (nothing without self), -3 every instance of the
// current room that is neither marked nor deactivated, an id of 100000 or more that instance, and
// a smaller value the live instances of that object (none for an unknown object). The walk stops
// when `visit` answers true. False only when an id names no instance.
bool PhysicsWorldFunction_VisitTargets(int32_t target, CGameInstance* self,
                                       const std::function<bool(CGameInstance*)>& visit);

// World.
FUNCTION_BUILTIN(F_PhysicsWorldCreate);
FUNCTION_BUILTIN(F_PhysicsWorldGravity);
FUNCTION_BUILTIN(F_PhysicsWorldUpdateSpeed);
FUNCTION_BUILTIN(F_PhysicsWorldUpdateIterations);
FUNCTION_BUILTIN(F_PhysicsWorldDrawDebug);
FUNCTION_BUILTIN(F_PhysicsPauseEnable);
// Fixture templates.
FUNCTION_BUILTIN(F_PhysicsFixtureCreate);
FUNCTION_BUILTIN(F_PhysicsFixtureSetKinematic);
FUNCTION_BUILTIN(F_PhysicsFixtureSetAwake);
FUNCTION_BUILTIN(F_PhysicsFixtureSetDensity);
FUNCTION_BUILTIN(F_PhysicsFixtureSetRestitution);
FUNCTION_BUILTIN(F_PhysicsFixtureSetFriction);
FUNCTION_BUILTIN(F_PhysicsFixtureSetCollisionGroup);
FUNCTION_BUILTIN(F_PhysicsFixtureSetSensor);
FUNCTION_BUILTIN(F_PhysicsFixtureSetLinearDamping);
FUNCTION_BUILTIN(F_PhysicsFixtureSetAngularDamping);
FUNCTION_BUILTIN(F_PhysicsFixtureSetCircleShape);
FUNCTION_BUILTIN(F_PhysicsFixtureSetBoxShape);
FUNCTION_BUILTIN(F_PhysicsFixtureSetEdgeShape);
FUNCTION_BUILTIN(F_PhysicsFixtureSetPolygonShape);
FUNCTION_BUILTIN(F_PhysicsFixtureSetChainShape);
FUNCTION_BUILTIN(F_PhysicsFixtureAddPoint);
FUNCTION_BUILTIN(F_PhysicsFixtureBind);
FUNCTION_BUILTIN(F_PhysicsFixtureBindExt);
FUNCTION_BUILTIN(F_PhysicsFixtureDelete);
// Forces and mass.
FUNCTION_BUILTIN(F_PhysicsApplyForce);
FUNCTION_BUILTIN(F_PhysicsApplyImpulse);
FUNCTION_BUILTIN(F_PhysicsApplyAngularImpulse);
FUNCTION_BUILTIN(F_PhysicsApplyLocalForce);
FUNCTION_BUILTIN(F_PhysicsApplyLocalImpulse);
FUNCTION_BUILTIN(F_PhysicsApplyTorque);
FUNCTION_BUILTIN(F_PhysicsMassProperties);
// Bodies: debug drawing, overlap, fixture removal and materials.
FUNCTION_BUILTIN(F_PhysicsDrawDebug);
FUNCTION_BUILTIN(F_PhysicsTestOverlap);
FUNCTION_BUILTIN(F_PhysicsRemoveFixture);
FUNCTION_BUILTIN(F_PhysicsGetFriction);
FUNCTION_BUILTIN(F_PhysicsGetDensity);
FUNCTION_BUILTIN(F_PhysicsGetRestitution);
FUNCTION_BUILTIN(F_PhysicsSetFriction);
FUNCTION_BUILTIN(F_PhysicsSetDensity);
FUNCTION_BUILTIN(F_PhysicsSetRestitution);
