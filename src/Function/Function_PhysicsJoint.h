// The joint builtins of the "Physics.." family: joints between the bodies of two instances in the
// current room's world, their motors and values by code, and their deletion.
#pragma once

#include "Function/Function_Args.h"

// The report of a joint id that names no joint.
inline constexpr const char* kPhysicsNoJoint = "A joint does not exist";

FUNCTION_BUILTIN(F_PhysicsJointDistanceCreate);
FUNCTION_BUILTIN(F_PhysicsJointRopeCreate);
FUNCTION_BUILTIN(F_PhysicsJointRevoluteCreate);
FUNCTION_BUILTIN(F_PhysicsJointPrismaticCreate);
FUNCTION_BUILTIN(F_PhysicsJointPulleyCreate);
FUNCTION_BUILTIN(F_PhysicsJointWheelCreate);
FUNCTION_BUILTIN(F_PhysicsJointGearCreate);
FUNCTION_BUILTIN(F_PhysicsJointWeldCreate);
FUNCTION_BUILTIN(F_PhysicsJointFrictionCreate);
FUNCTION_BUILTIN(F_PhysicsJointEnableMotor);
FUNCTION_BUILTIN(F_PhysicsJointGetValue);
FUNCTION_BUILTIN(F_PhysicsJointSetValue);
FUNCTION_BUILTIN(F_PhysicsJointDelete);
