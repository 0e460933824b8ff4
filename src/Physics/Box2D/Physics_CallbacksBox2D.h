// The library's callbacks of one world: the contact listener that records touching pairs and the
// contact filter that decides on our 32-bit fixture filters.
#pragma once

#include <box2d/box2d.h>

class CPhysicsWorld;

class CLibraryCallbacks final : public b2ContactListener, public b2ContactFilter {
public:
    explicit CLibraryCallbacks(CPhysicsWorld* world) : m_world(world) {}

    // A pair with a sensor is recorded when it starts touching, other pairs in every step that
    // solves them.
    void BeginContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    CPhysicsWorld* m_world;
};

// The record behind a library fixture, null when it has none.
struct PhysicsFixtureRecord;
PhysicsFixtureRecord* Physics_RecordOf(const b2Fixture* fixture);
// The instance of a library body, null when it has none.
class CGameInstance;
CGameInstance* Physics_InstanceOf(const b2Body* body);
