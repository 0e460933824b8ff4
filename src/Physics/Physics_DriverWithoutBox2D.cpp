// A build without the physics library keeps the stand-in: rooms with physics simulate nothing.
#include "Physics/Physics_DebugDraw.h"
#include "Physics/Physics_Driver.h"

const PhysicsDriver* Physics_Driver()
{
    return g_PhysicsDriver.StandIn();
}

CPhysicsWorld* Physics_WorldOf(PhysicsWorldHandle*)
{
    return nullptr;
}

void Physics_WorldDrawDebug(CPhysicsWorld*, int32_t) {}

void Physics_InstanceDrawDebug(const CGameInstance*) {}
