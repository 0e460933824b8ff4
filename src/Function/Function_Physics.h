// The "Physics.." family: the physics world, fixture and force builtins, the joint builtins and
// the particle builtins, registered by InitPhysicsFunctions (Function_PhysicsRegister.cpp) in that
// order. They act on the current room's physics world. Positions and lengths are pixels times the
// world's scale; angles are degrees. Refusals are non-fatal messages after which the builtin
// answers its default result.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

class CPhysicsWorld;

// The texts shared by the family.
inline constexpr const char* kPhysicsNoWorld = "The current room does not have a physics world representation";
inline constexpr const char* kPhysicsNoRoom = "No room is available to create a physics world for";
inline constexpr const char* kPhysicsNoFixture = "The physics fixture does not exist";
inline constexpr const char* kPhysicsNoBody = "The instance does not have an associated physics representation";

// The current room's world; null without a current room or without a world in it.
CPhysicsWorld* PhysicsFunction_World();
// Reports a non-fatal error.
void PhysicsFunction_Report(const char* text);
// Reports "<prefix> <text>" as a non-fatal error (the particle builtins' "name() text" form when
// prefix is "name()").
void PhysicsFunction_ReportAfter(const char* prefix, const char* text);
// Whether values[first] to values[first + count - 1] are finite numbers; else reports
// "<builtin>: argument N is not a finite number" for the first that is not (N counts from 1) and
// answers false, and the builtin changes nothing.
bool PhysicsFunction_Finite(const double* values, int32_t first, int32_t count);

// The three tables, in registration order.
void PhysicsFunctions_RegisterWorld();
void PhysicsFunctions_RegisterJoints();
void PhysicsFunctions_RegisterParticles();
