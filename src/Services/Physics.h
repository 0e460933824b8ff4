// Socket of the physics subsystem: a room's world, its step, and the assertion handler of the
// physics library. A world is an opaque handle the installed subsystem makes and frees. The
// stand-in makes worlds that simulate nothing: steps move nothing and there are no contacts.
#pragma once

#include "Services/Services_Socket.h"

#include <cstdint>
#include <memory>

// A room's physics world; only the subsystem that made it knows what lies behind it.
struct PhysicsWorldHandle;
class CGameInstance;

// The state of an instance's body that the phy_* variables read and write. Lengths are pixels,
// velocities pixels a second (the speed values pixels a step), angles degrees.
enum class PhysicsValue : uint8_t {
    PositionX, PositionY, PreviousX, PreviousY, Rotation, AngularVelocity, LinearVelocityX, LinearVelocityY,
    SpeedX, SpeedY, Speed, AngularDamping, LinearDamping, Mass, Inertia, CentreX, CentreY, Dynamic, Kinematic,
    Bullet, FixedRotation, Active, Sleeping, CollisionPoints, CollisionX, CollisionY, NormalX, NormalY
};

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
    // Gives the instance a body in the world made from its object's physics settings, when the
    // object uses physics and the instance has a sprite; shape faults are reported, not fatal.
    void (*instanceCreateBody)(PhysicsWorldHandle* world, CGameInstance* instance);
    // A phy_* value of the instance in the room whose world and speed are given; `index` picks
    // the contact point of the collision values. False when there is no body (or, for the values
    // in pixels and the collision values, no world), or outside a collision for those.
    bool (*instanceGet)(PhysicsWorldHandle* world, const CGameInstance* instance, PhysicsValue which, int32_t index,
                        int32_t roomSpeed, double* out);
    // Writes a phy_* value; false when there is no body (or no world for the values in pixels) or
    // the body refuses it (a locked world). The flags are on when the value is above 0.5.
    bool (*instanceSet)(PhysicsWorldHandle* world, CGameInstance* instance, PhysicsValue which, double value,
                        int32_t roomSpeed);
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
