// The body builtins: the instance's debug view, the overlap test, removing bound fixtures, and the
// material of the calling instance's fixtures by their numbers.
#include "Function/Function_Game.h"
#include "Function/Function_PhysicsWorld.h"
#include "Physics/Physics_DebugDraw.h"
#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"

namespace {

using FixtureMaterialGet = float (CPhysicsObject::*)(int32_t) const;
using FixtureMaterialSet = bool (CPhysicsObject::*)(int32_t, float);

// (number): the material of self's fixture, 0 for an unknown number, -1 without a body.
void GetMaterial(ScriptValue* result, const CGameInstance* self, int32_t argc, ScriptValue* args,
                 FixtureMaterialGet get)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    const CPhysicsObject* object = PhysicsWorldFunction_Body(self);
    Function_SetReal(result, object != nullptr ? (object->*get)(Game_Round(a[0])) : -1.0);
}

// (number, value): sets it; the body refuses what the library would.
void SetMaterial(const CGameInstance* self, int32_t argc, ScriptValue* args, FixtureMaterialSet set)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    CPhysicsObject* object = PhysicsWorldFunction_Body(self);
    if (object != nullptr && PhysicsWorldFunction_Finite(a, 1, 1))
        (object->*set)(Game_Round(a[0]), Game_Float(a[1]));
}

// Whether the body has a fixture left: wherever it is placed, each meets itself there.
bool HasFixture(const CPhysicsObject& object)
{
    for (int32_t number = 0; number < object.FixtureCount(); ++number) {
        if (object.Fixture(number) != nullptr)
            return true;
    }
    return false;
}

}  // namespace

FUNCTION_BUILTIN(F_PhysicsDrawDebug)
{
    if (Function_ArgCountIs(argc, 0) && PhysicsWorldFunction_World(false) != nullptr)
        Physics_InstanceDrawDebug(self);
}

FUNCTION_BUILTIN(F_PhysicsTestOverlap)
{
    double a[4];
    if (!Function_NumberArgs(argc, args, 4, a))
        return;
    Function_SetReal(result, 0);
    const CPhysicsObject* mine = PhysicsWorldFunction_Body(self);
    if (mine == nullptr)
        return;
    CPhysicsWorld* world = PhysicsWorldFunction_World(false);
    if (world == nullptr || !PhysicsWorldFunction_Finite(a, 0, 3))
        return;
    const float x = Game_Float(a[0]) * world->Scale();
    const float y = Game_Float(a[1]) * world->Scale();
    // No sign change: the angle reads as phy_rotation does.
    const float angle = static_cast<float>(Game_Float(a[2]) * PHYSICS_PI / 180.0);
    // Self is not left out: tested against itself, its fixtures placed there meet themselves.
    const int32_t target = Game_Round(a[3]);
    bool overlaps = false;
    const bool known = PhysicsWorldFunction_VisitTargets(target, self, [&](CGameInstance* instance) {
        overlaps = instance == self ? HasFixture(*mine) : Physics_TestOverlap(self, instance, x, y, angle);
        return overlaps;
    });
    if (!known)
        PhysicsWorldFunction_ReportLost("physics_test_overlap: instance %d is not valid.", target);
    Function_SetFlag(result, overlaps);
}

FUNCTION_BUILTIN(F_PhysicsRemoveFixture)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    Function_SetReal(result, -1);
    if (PhysicsFunction_World() == nullptr) {
        PhysicsFunction_Report("Cannot remove a fixture if no physics world exists for the current room");
        return;
    }
    const int32_t target = Game_Round(a[0]);
    const int32_t number = Game_Round(a[1]);
    const bool known = PhysicsWorldFunction_VisitTargets(target, self, [&](CGameInstance* instance) {
        if (CPhysicsObject* object = Physics_ObjectOf(instance))
            Function_SetFlag(result, object->RemoveFixture(number));
        return false;
    });
    if (!known)
        PhysicsWorldFunction_ReportLost("Instance %d is not valid.", target);
}

FUNCTION_BUILTIN(F_PhysicsGetFriction)
{
    GetMaterial(result, self, argc, args, &CPhysicsObject::GetFriction);
}

FUNCTION_BUILTIN(F_PhysicsGetDensity)
{
    GetMaterial(result, self, argc, args, &CPhysicsObject::GetDensity);
}

FUNCTION_BUILTIN(F_PhysicsGetRestitution)
{
    GetMaterial(result, self, argc, args, &CPhysicsObject::GetRestitution);
}

FUNCTION_BUILTIN(F_PhysicsSetFriction)
{
    SetMaterial(self, argc, args, &CPhysicsObject::SetFriction);
}

FUNCTION_BUILTIN(F_PhysicsSetDensity)
{
    SetMaterial(self, argc, args, &CPhysicsObject::SetDensity);
}

FUNCTION_BUILTIN(F_PhysicsSetRestitution)
{
    SetMaterial(self, argc, args, &CPhysicsObject::SetRestitution);
}
