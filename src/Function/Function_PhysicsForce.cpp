// The force builtins: forces, impulses and torques on the calling instance's body, and its mass.
// Points are pixels converted with the world's scale; forces, impulses, torques, masses and
// inertias go to the library as given.
#include "Function/Function_Game.h"
#include "Function/Function_PhysicsWorld.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

using PointForce = bool (CPhysicsObject::*)(float, float, float, float);

// Self's body and the current world, both checked with their reports; null after one.
CPhysicsObject* BodyInWorld(const CGameInstance* self, CPhysicsWorld** world)
{
    CPhysicsObject* object = PhysicsWorldFunction_Body(self);
    if (object == nullptr)
        return nullptr;
    *world = PhysicsWorldFunction_World(false);
    return *world != nullptr ? object : nullptr;
}

// (x, y, amount x, amount y): a force or impulse at a point, in the world or the body's frame.
void ApplyAtPoint(const CGameInstance* self, int32_t argc, ScriptValue* args, PointForce apply)
{
    double a[4];
    if (!Function_NumberArgs(argc, args, 4, a))
        return;
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* object = BodyInWorld(self, &world);
    if (object == nullptr || !PhysicsWorldFunction_Finite(a, 0, 4))
        return;
    const float k = world->Scale();
    (object->*apply)(Game_Float(a[0]) * k, Game_Float(a[1]) * k, Game_Float(a[2]), Game_Float(a[3]));
}

// (amount): an angular impulse or a torque on self's body; a torque needs no conversion, so no
// world either.
void ApplyTurn(const CGameInstance* self, int32_t argc, ScriptValue* args, bool (CPhysicsObject::*apply)(float),
               bool needsWorld)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* object = needsWorld ? BodyInWorld(self, &world) : PhysicsWorldFunction_Body(self);
    if (object != nullptr && PhysicsWorldFunction_Finite(a, 0, 1))
        (object->*apply)(Game_Float(a[0]));
}

}  // namespace

FUNCTION_BUILTIN(F_PhysicsApplyForce)
{
    ApplyAtPoint(self, argc, args, &CPhysicsObject::ApplyForce);
}

FUNCTION_BUILTIN(F_PhysicsApplyImpulse)
{
    ApplyAtPoint(self, argc, args, &CPhysicsObject::ApplyImpulse);
}

FUNCTION_BUILTIN(F_PhysicsApplyAngularImpulse)
{
    ApplyTurn(self, argc, args, &CPhysicsObject::ApplyAngularImpulse, true);
}

FUNCTION_BUILTIN(F_PhysicsApplyLocalForce)
{
    ApplyAtPoint(self, argc, args, &CPhysicsObject::ApplyLocalForce);
}

FUNCTION_BUILTIN(F_PhysicsApplyLocalImpulse)
{
    ApplyAtPoint(self, argc, args, &CPhysicsObject::ApplyLocalImpulse);
}

FUNCTION_BUILTIN(F_PhysicsApplyTorque)
{
    ApplyTurn(self, argc, args, &CPhysicsObject::ApplyTorque, false);
}

FUNCTION_BUILTIN(F_PhysicsMassProperties)
{
    double a[4];
    if (!Function_NumberArgs(argc, args, 4, a))
        return;
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* object = BodyInWorld(self, &world);
    if (object == nullptr || !PhysicsWorldFunction_Finite(a, 0, 4))
        return;
    const float k = world->Scale();
    object->SetMassProperties(Game_Float(a[0]), Game_Float(a[1]) * k, Game_Float(a[2]) * k, Game_Float(a[3]));
}
