// The world builtins: making the current room's world, its gravity, speed, iterations, pause and
// debug view.
#include <algorithm>
#include <cstdio>

#include "Function/Function_Game.h"
#include "Function/Function_PhysicsWorld.h"
#include "Physics/Physics_DebugDraw.h"
#include "Physics/Physics_World.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Services/Physics.h"

namespace {

// Each library step solves this many iterations at most: more would stall the frame.
constexpr int32_t kMaxWorldIterations = 1000;

}  // namespace

FUNCTION_BUILTIN(F_PhysicsWorldCreate)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    CGameRoom* room = Run_CurrentRoom();
    if (room == nullptr) {
        PhysicsFunction_Report(kPhysicsNoRoom);
        return;
    }
    const float scale = Game_Float(a[0]);
    if (!Physics_IsValidScale(scale)) {
        PhysicsFunction_Report("physics_world_create: the scale must be above 0");
        return;
    }
    if (CPhysicsWorld* world = PhysicsFunction_World()) {
        // The bodies keep their sizes and places in metres; only the conversion changes.
        world->SetScale(scale);
        world->SetUpdateSpeed(room->speed);
        return;
    }
    room->SetPhysicsWorld(g_PhysicsDriver->worldCreate(scale, room->speed));
}

FUNCTION_BUILTIN(F_PhysicsWorldGravity)
{
    double a[2];
    if (!Function_NumberArgs(argc, args, 2, a))
        return;
    CPhysicsWorld* world = PhysicsWorldFunction_World(true);
    if (world != nullptr && PhysicsWorldFunction_Finite(a, 0, 2))
        world->SetGravity(Game_Float(a[0]), Game_Float(a[1]));
}

FUNCTION_BUILTIN(F_PhysicsWorldUpdateSpeed)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    // The step caps its library steps a frame, so any speed is safe.
    if (CPhysicsWorld* world = PhysicsWorldFunction_World(true))
        world->SetUpdateSpeed(Game_Round(a[0]));
}

FUNCTION_BUILTIN(F_PhysicsWorldUpdateIterations)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    CPhysicsWorld* world = PhysicsWorldFunction_World(true);
    if (world == nullptr)
        return;
    const int32_t asked = Game_Round(a[0]);
    const int32_t iterations = std::clamp(asked, 0, kMaxWorldIterations);
    if (iterations != asked) {
        char text[160];
        std::snprintf(text, sizeof text, "physics_world_update_iterations: %d iterations are outside 0 to %d; %d are used",
                      asked, kMaxWorldIterations, iterations);
        PhysicsFunction_Report(text);
    }
    world->SetIterations(iterations);
}

FUNCTION_BUILTIN(F_PhysicsWorldDrawDebug)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    if (CPhysicsWorld* world = PhysicsWorldFunction_World(false))
        Physics_WorldDrawDebug(world, Game_Round(a[0]));
}

FUNCTION_BUILTIN(F_PhysicsPauseEnable)
{
    double a[1];
    if (!Function_NumberArgs(argc, args, 1, a))
        return;
    if (CPhysicsWorld* world = PhysicsFunction_World())
        world->SetPaused(PhysicsWorldFunction_Flag(a[0]));
    else
        PhysicsFunction_ReportAfter("physics_pause_enable()", kPhysicsNoWorld);
}
