// What the physics world, fixture and force builtins share: their checks and the target walk.
#include <cstdio>

#include "Function/Function_Game.h"
#include "Function/Function_PhysicsWorld.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_Object.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"

// Turns the raw arguments of the world, fixture and force builtins into what they work on: a
// world, a body, a fixture, finite numbers or a set of instances. The three lookups report their
// own failure and answer null, so a caller only has to return. The target walk reports nothing: it
// answers false for an id that names no instance, and ReportLost can then put that id into a text.
CPhysicsWorld* PhysicsWorldFunction_World(bool roomText)
{
    if (CPhysicsWorld* world = PhysicsFunction_World())
        return world;
    PhysicsFunction_Report(roomText && Run_CurrentRoom() == nullptr ? kPhysicsNoRoom : kPhysicsNoWorld);
    return nullptr;
}

CPhysicsObject* PhysicsWorldFunction_Body(const CGameInstance* self)
{
    if (CPhysicsObject* object = Physics_ObjectOf(self))
        return object;
    PhysicsFunction_Report(kPhysicsNoBody);
    return nullptr;
}

CPhysicsFixture* PhysicsWorldFunction_Fixture(double id)
{
    if (CPhysicsFixture* fixture = PhysicsFixture_Find(Game_Round(id)))
        return fixture;
    PhysicsFunction_Report(kPhysicsNoFixture);
    return nullptr;
}

bool PhysicsWorldFunction_Finite(double* values, int32_t first, int32_t count)
{
    // Narrowing has to come before the check: 1e300 is finite as a double and turns infinite only
    // as a float. The caller's array keeps the narrowed values.
    for (int32_t i = first; i < first + count; ++i)
        values[i] = static_cast<float>(values[i]);
    return PhysicsFunction_Finite(values, first, count);
}

void PhysicsWorldFunction_ReportLost(const char* format, int32_t id)
{
    // The format needs one integer conversion for the id; text beyond 127 characters is cut.
    char text[128];
    std::snprintf(text, sizeof text, format, id);
    PhysicsFunction_Report(text);
}

bool PhysicsWorldFunction_VisitTargets(int32_t target, CGameInstance* self,
                                       const std::function<bool(CGameInstance*)>& visit)
{
    if (target == TARGET_SELF) {
        if (self != nullptr)
            visit(self);
        return true;
    }
    if (target == PHYSICS_TARGET_ROOM) {
        CGameRoom* room = Run_CurrentRoom();
        if (room == nullptr)
            return true;
        // The next link is read after the visit, so a visit must leave this instance allocated and
        // linked.
        for (CGameInstance* at = room->instances.active.first; at != nullptr; at = at->next) {
            if (Function_IsLive(at) && visit(at))
                break;
        }
        return true;
    }
    if (target >= FIRST_INSTANCE_ID) {
        CGameInstance* instance = Instance_FindById(target);
        if (instance == nullptr)
            return false;
        visit(instance);
        return true;
    }
    if (const CObjectType* object = Object_FindByIndex(target)) {
        // A copy of the list: a visit may change it.
        const std::vector<CGameInstance*> instances = object->OwnInstanceArray();
        for (CGameInstance* instance : instances) {
            // Liveness is tested right before each visit, since an earlier visit may have marked
            // an instance that the copied list still holds.
            if (Function_IsLive(instance) && visit(instance))
                break;
        }
    }
    return true;
}
