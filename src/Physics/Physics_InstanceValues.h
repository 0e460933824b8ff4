// The instance side of a room's physics: the body made for an instance and the phy_* values read
// and written through it, in the room's units (see PhysicsDriver).
#pragma once

#include <cstdint>

#include "Services/Physics.h"

class CGameInstance;
class CPhysicsWorld;

void PhysicsInstance_CreateBody(CPhysicsWorld* world, CGameInstance* instance);
bool PhysicsInstance_Get(const CPhysicsWorld* world, const CGameInstance* instance, PhysicsValue which, int32_t index,
                         int32_t roomSpeed, double* out);
bool PhysicsInstance_Set(const CPhysicsWorld* world, CGameInstance* instance, PhysicsValue which, double value,
                         int32_t roomSpeed);
