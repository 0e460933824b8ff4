// Socket of the physics subsystem: a room's world, its step, and the assertion handler of the
// physics library. A world is an opaque handle the installed subsystem makes and frees. The
// stand-in makes worlds that simulate nothing: steps move nothing and there are no contacts.
#pragma once

#include "Services/Services_Socket.h"

#include <cstdint>
#include <memory>

// A room's physics world; only the subsystem that made it knows what lies behind it.
struct PhysicsWorldHandle;

// An instance's body with its fixtures. The instance owns it: freeing it takes the body out of its
// world, whichever subsystem is installed by then.
struct PhysicsObjectHandle {
    virtual ~PhysicsObjectHandle() = default;
};
using PhysicsObjectPtr = std::unique_ptr<PhysicsObjectHandle>;

struct PhysicsDriver {
    // Routes the physics library's assertions to the run-time error report ("-debug").
    void (*installAssertHandler)();
    // A new world: gravity (0, 10), 10 iterations, the given scale and update speed.
    PhysicsWorldHandle* (*worldCreate)(float pixelToMetreScale, int32_t updateSpeed);
    // A new world with the source's gravity, iterations, update speed and scale and no bodies;
    // nullptr for nullptr.
    PhysicsWorldHandle* (*worldCopy)(const PhysicsWorldHandle* source);
    void (*worldDestroy)(PhysicsWorldHandle* world);
    void (*worldSetGravity)(PhysicsWorldHandle* world, float x, float y);
    // Advances the world by 1 / roomSpeed seconds and fires the contacts' collision events;
    // `anyOnPath` first moves the bodies of path-following instances to their instances.
    int32_t (*worldStep)(PhysicsWorldHandle* world, int32_t roomSpeed, bool anyOnPath);
};

extern CSocket<PhysicsDriver> g_PhysicsDriver;

inline void Physics_InstallAssertHandler()
{
    g_PhysicsDriver->installAssertHandler();
}

// Frees a world through the subsystem's table (a room owns its world).
struct PhysicsWorldDeleter {
    void operator()(PhysicsWorldHandle* world) const { g_PhysicsDriver->worldDestroy(world); }
};
using PhysicsWorldPtr = std::unique_ptr<PhysicsWorldHandle, PhysicsWorldDeleter>;
