#include "Physics/Physics_Assert.h"
#include "Physics/Physics_Driver.h"
#include "Physics/Physics_InstanceValues.h"
#include "Physics/Physics_World.h"

namespace {

PhysicsWorldHandle* Handle(CPhysicsWorld* world)
{
    return reinterpret_cast<PhysicsWorldHandle*>(world);
}

PhysicsWorldHandle* WorldCreate(float pixelToMetreScale, int32_t updateSpeed)
{
    return Handle(new CPhysicsWorld(pixelToMetreScale, updateSpeed));
}

PhysicsWorldHandle* WorldCopy(const PhysicsWorldHandle* source)
{
    if (source == nullptr)
        return nullptr;
    return Handle(CPhysicsWorld::CopyFrom(*reinterpret_cast<const CPhysicsWorld*>(source)).release());
}

void WorldDestroy(PhysicsWorldHandle* world)
{
    delete Physics_WorldOf(world);
}

void WorldSetGravity(PhysicsWorldHandle* world, float x, float y)
{
    if (CPhysicsWorld* physics = Physics_WorldOf(world))
        physics->SetGravity(x, y);
}

int32_t WorldStep(PhysicsWorldHandle* world, int32_t roomSpeed, bool anyOnPath)
{
    CPhysicsWorld* physics = Physics_WorldOf(world);
    if (physics == nullptr)
        return 0;
    physics->Step(roomSpeed, anyOnPath);
    return physics->LastStepCount();
}

void InstanceCreateBody(PhysicsWorldHandle* world, CGameInstance* instance)
{
    PhysicsInstance_CreateBody(Physics_WorldOf(world), instance);
}

bool InstanceGet(PhysicsWorldHandle* world, const CGameInstance* instance, PhysicsValue which, int32_t index,
                 int32_t roomSpeed, double* out)
{
    return PhysicsInstance_Get(Physics_WorldOf(world), instance, which, index, roomSpeed, out);
}

bool InstanceSet(PhysicsWorldHandle* world, CGameInstance* instance, PhysicsValue which, double value,
                 int32_t roomSpeed)
{
    return PhysicsInstance_Set(Physics_WorldOf(world), instance, which, value, roomSpeed);
}

constexpr PhysicsDriver kBox2D = {PhysicsAssert_Install, WorldCreate,        WorldCopy,   WorldDestroy, WorldSetGravity,
                                  WorldStep,             InstanceCreateBody, InstanceGet, InstanceSet};

}  // namespace

const PhysicsDriver* Physics_Driver()
{
    return &kBox2D;
}

CPhysicsWorld* Physics_WorldOf(PhysicsWorldHandle* world)
{
    return reinterpret_cast<CPhysicsWorld*>(world);
}
