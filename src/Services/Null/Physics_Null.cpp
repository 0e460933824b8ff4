// The stand-in of the physics subsystem: worlds keep their settings and simulate nothing.
#include "Services/Physics.h"

namespace {

// What the opaque handle really points to; the settings are kept so that Copy can reproduce them.
struct NullWorld {
    float pixelToMetreScale;
    int32_t updateSpeed;
};

void NoAssertHandler() {}

PhysicsWorldHandle* Create(float pixelToMetreScale, int32_t updateSpeed)
{
    return reinterpret_cast<PhysicsWorldHandle*>(new NullWorld{pixelToMetreScale, updateSpeed});
}

// The copy is a separate allocation that needs its own Destroy.
PhysicsWorldHandle* Copy(const PhysicsWorldHandle* source)
{
    if (source == nullptr)
        return nullptr;
    const auto* world = reinterpret_cast<const NullWorld*>(source);
    return Create(world->pixelToMetreScale, world->updateSpeed);
}

// Takes only handles from Create or Copy, since the cast back must match the allocated type;
// nullptr does nothing.
void Destroy(PhysicsWorldHandle* world)
{
    delete reinterpret_cast<NullWorld*>(world);
}

void SetGravity(PhysicsWorldHandle*, float, float) {}

int32_t Step(PhysicsWorldHandle*, int32_t, bool)
{
    return 0;
}

void NoBody(PhysicsWorldHandle*, CGameInstance*) {}

// False tells the caller there is no value; the output is left unwritten.
bool NoValue(PhysicsWorldHandle*, const CGameInstance*, PhysicsValue, int32_t, int32_t, double*)
{
    return false;
}

bool NoWrite(PhysicsWorldHandle*, CGameInstance*, PhysicsValue, double, int32_t)
{
    return false;
}

// Positional like the other tables: the order must match PhysicsDriver's fields.
constexpr PhysicsDriver kNoPhysics = {NoAssertHandler, Create, Copy, Destroy, SetGravity, Step, NoBody, NoValue, NoWrite};

}  // namespace

CSocket<PhysicsDriver> g_PhysicsDriver(&kNoPhysics);
