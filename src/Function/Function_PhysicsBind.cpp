// Binding fixture templates to instances: each instance the target names gets a library fixture
// made from the template, on a body made at its first bind.
#include "Function/Function_Game.h"
#include "Function/Function_PhysicsWorld.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_World.h"

namespace {

// (fixture, target, x offset, y offset in pixels): the fixture number of the last bind, or -1
// (with a message for a missing template, world or instance, or an offset that is not finite).
int32_t BindTemplate(CGameInstance* self, double* a)
{
    const CPhysicsFixture* fixture = PhysicsWorldFunction_Fixture(a[0]);
    if (fixture == nullptr)
        return -1;
    CPhysicsWorld* world = PhysicsFunction_World();
    if (world == nullptr) {
        PhysicsFunction_Report("Cannot bind a fixture if no physics world exists for the current room");
        return -1;
    }
    if (!PhysicsWorldFunction_Finite(a, 2, 2))
        return -1;
    const int32_t target = Game_Round(a[1]);
    const float offsetX = Game_Float(a[2]);
    const float offsetY = Game_Float(a[3]);
    int32_t number = -1;
    const bool known = PhysicsWorldFunction_VisitTargets(target, self, [&](CGameInstance* instance) {
        number = world->BindFixture(*fixture, instance, offsetX, offsetY);
        return false;
    });
    if (!known)
        PhysicsWorldFunction_ReportLost("Instance %d is not valid.", target);
    return number;
}

}  // namespace

FUNCTION_BUILTIN(F_PhysicsFixtureBind)
{
    double a[4] = {0, 0, 0, 0};
    if (Function_NumberArgs(argc, args, 2, a))
        Function_SetReal(result, BindTemplate(self, a));
}

FUNCTION_BUILTIN(F_PhysicsFixtureBindExt)
{
    double a[4];
    if (Function_NumberArgs(argc, args, 4, a))
        Function_SetReal(result, BindTemplate(self, a));
}
