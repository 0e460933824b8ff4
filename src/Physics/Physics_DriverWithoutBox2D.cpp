// A build without the physics library keeps the stand-in: rooms with physics simulate nothing.
#include "Physics/Physics_Driver.h"

const PhysicsDriver* Physics_Driver()
{
    return g_PhysicsDriver.StandIn();
}

CPhysicsWorld* Physics_WorldOf(PhysicsWorldHandle*)
{
    return nullptr;
}
