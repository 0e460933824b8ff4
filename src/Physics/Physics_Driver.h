// The physics subsystem's table for g_PhysicsDriver: real worlds when the build has the physics
// library, the stand-in otherwise.
#pragma once

#include "Services/Physics.h"

class CPhysicsWorld;

const PhysicsDriver* Physics_Driver();
// The world behind a room's handle, null for null.
CPhysicsWorld* Physics_WorldOf(PhysicsWorldHandle* world);
