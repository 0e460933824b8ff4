// The fixture template builtins: making and deleting templates, their material, flags and shape.
// Lengths are pixels converted with the current world's scale, so the shape builtins need a world.
#include "Function/Function_Game.h"
#include "Function/Function_PhysicsWorld.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_World.h"

namespace {

// (fixture, value): the template's material or damping setter, which reports what it refuses.
void SetFixtureNumber(int32_t argc, ScriptValue* args, bool (CPhysicsFixture::*set)(float))
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]);
    if (fixture != nullptr && PhysicsWorldFunction_Finite(a, 1, 1))
        (fixture->*set)(Game_Float(a[1]));
}

// (fixture, flag).
void SetFixtureFlag(int32_t argc, ScriptValue* args, void (CPhysicsFixture::*set)(bool))
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    if (CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]))
        (fixture->*set)(PhysicsWorldFunction_Flag(a[1]));
}

// Reads (fixture, lengths...) for a shape: the template and the world whose scale converts the
// lengths, both null after a report.
template <size_t N>
CPhysicsFixture* ShapeArgs(int32_t argc, ScriptValue* args, double (&a)[N], CPhysicsWorld** world)
{
    if (!Function_NumberArgs(argc, args, static_cast<int32_t>(N), a))
        return nullptr;
    CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]);
    if (fixture == nullptr)
        return nullptr;
    *world = PhysicsWorldFunction_World(false);
    if (*world == nullptr || !PhysicsWorldFunction_Finite(a, 1, static_cast<int32_t>(N) - 1))
        return nullptr;
    return fixture;
}

}  // namespace

FUNCTION_BUILTIN(F_PhysicsFixtureCreate)
{
    if (Function_ArgCountIs(argc, 0))
        Function_SetReal(result, PhysicsFixture_Create()->Id());
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetKinematic)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    // Once kinematic, a template stays so.
    if (CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]))
        fixture->SetKinematic(true);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetAwake)
{
    SetFixtureFlag(argc, args, &CPhysicsFixture::SetAwake);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetDensity)
{
    SetFixtureNumber(argc, args, &CPhysicsFixture::SetDensity);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetRestitution)
{
    SetFixtureNumber(argc, args, &CPhysicsFixture::SetRestitution);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetFriction)
{
    SetFixtureNumber(argc, args, &CPhysicsFixture::SetFriction);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetCollisionGroup)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    // The template clamps a group outside 16 signed bits, with a message.
    if (CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]))
        fixture->SetGroup(Game_Round(a[1]));
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetSensor)
{
    SetFixtureFlag(argc, args, &CPhysicsFixture::SetSensor);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetLinearDamping)
{
    SetFixtureNumber(argc, args, &CPhysicsFixture::SetLinearDamping);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetAngularDamping)
{
    SetFixtureNumber(argc, args, &CPhysicsFixture::SetAngularDamping);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetCircleShape)
{
    double a[2];
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* fixture = ShapeArgs(argc, args, a, &world))
        fixture->SetCircleShape(Game_Float(a[1]) * world->Scale());
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetBoxShape)
{
    double a[3];
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* fixture = ShapeArgs(argc, args, a, &world))
        fixture->SetBoxShape(Game_Float(a[1]) * world->Scale(), Game_Float(a[2]) * world->Scale());
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetEdgeShape)
{
    double a[5];
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* fixture = ShapeArgs(argc, args, a, &world)) {
        const float k = world->Scale();
        fixture->SetEdgeShape(Game_Float(a[1]) * k, Game_Float(a[2]) * k, Game_Float(a[3]) * k,
                              Game_Float(a[4]) * k);
    }
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetPolygonShape)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    if (CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]))
        fixture->SetPolygonShape();
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetChainShape)
{
    SetFixtureFlag(argc, args, &CPhysicsFixture::SetChainShape);
}

FUNCTION_BUILTIN(F_PhysicsFixtureAddPoint)
{
    double a[3];
    CPhysicsWorld* world = nullptr;
    // The template reports a point it refuses, once.
    if (CPhysicsFixture* fixture = ShapeArgs(argc, args, a, &world))
        fixture->AddPoint(Game_Float(a[1]) * world->Scale(), Game_Float(a[2]) * world->Scale());
}

FUNCTION_BUILTIN(F_PhysicsFixtureDelete)
{
    double a[1];
    if (Function_NumberArgs(argc, args, 1, a))
        PhysicsFixture_Delete(Game_Round(a[0]));
}
