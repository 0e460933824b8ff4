// An instance's body and the library fixtures bound to it, numbered from 0 in bind order (numbers
// are never reused). The instance owns it; freeing it destroys the body in its world. Positions
// and velocities are metres, angles of the accessors degrees unless said otherwise. A setter that
// gets a value the library would refuse (not finite, a body change inside a step) changes nothing
// and answers false.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Services/Physics.h"

class b2Body;
class b2Fixture;
class CGameInstance;
class CPhysicsWorld;
class CPhysicsObject;

// What the library fixture's user data points to: its owner and its 32-bit filter, which the
// world's contact filter reads instead of the library's 16-bit one.
struct PhysicsFixtureRecord {
    b2Fixture* fixture = nullptr;
    CPhysicsObject* owner = nullptr;
    int32_t number = 0;
    uint32_t category = 0;
    uint32_t mask = 0;
    int16_t group = 0;
};

// The most fixtures one body holds at once: a script binding fixtures from its own Collision
// events would otherwise multiply them every step until memory runs out.
constexpr int32_t PHYSICS_FIXTURES_PER_BODY = 1024;

// Whether two fixtures' filters let them meet: a shared non-zero group decides by its sign, else
// both masks must hold the other's category.
bool Physics_ShouldCollide(const PhysicsFixtureRecord& a, const PhysicsFixtureRecord& b);

class CPhysicsObject final : public PhysicsObjectHandle {
public:
    // Joins the world; the body's user data is the instance.
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, CGameInstance* instance, int32_t categorySlot, float offsetX,
                   float offsetY);
    // Leaves the world and destroys the body there (after the running Collision events).
    ~CPhysicsObject() override;
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    // The world is going: the body is its to free; the object keeps no pointer into it.
    void Detach();

    CPhysicsWorld* World() const { return m_world; }
    b2Body* Body() const { return m_body; }
    CGameInstance* Instance() const { return m_instance; }
    int32_t CategorySlot() const { return m_categorySlot; }
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }

    // Takes the fixture under the next number with its filter; answers the number.
    int32_t AddFixture(b2Fixture* fixture, uint32_t category, uint32_t mask, int16_t group);
    // False for an unknown or removed number.
    bool RemoveFixture(int32_t number);
    // The record of a number, null when unknown or removed.
    PhysicsFixtureRecord* Fixture(int32_t number) const;
    // The numbers handed out so far (removed ones included).
    int32_t FixtureCount() const { return static_cast<int32_t>(m_fixtures.size()); }
    // The fixtures the body holds now.
    int32_t LiveFixtureCount() const { return m_liveFixtures; }

    void StorePreviousPosition();

    bool SetPosition(float x, float y);
    bool SetRotation(float degrees);
    bool SetLinearVelocity(float vx, float vy);
    bool SetAngularVelocity(float degreesPerSecond);
    bool SetMassProperties(float mass, float centreX, float centreY, float inertia);
    bool ApplyForce(float px, float py, float fx, float fy);
    bool ApplyImpulse(float px, float py, float ix, float iy);
    bool ApplyLocalForce(float px, float py, float fx, float fy);
    bool ApplyLocalImpulse(float px, float py, float ix, float iy);
    bool ApplyTorque(float torque);
    bool ApplyAngularImpulse(float impulse);

    // Material of one fixture; 0 or nothing for an unknown number.
    float GetFriction(int32_t number) const;
    float GetDensity(int32_t number) const;
    float GetRestitution(int32_t number) const;
    bool SetFriction(int32_t number, float value);
    bool SetDensity(int32_t number, float value);
    bool SetRestitution(int32_t number, float value);

    bool SetBullet(bool flag);
    bool SetFixedRotation(bool flag);
    bool SetActive(bool flag);
    bool SetAngularDamping(float value);
    bool SetLinearDamping(float value);
    float GetRotation() const;
    float GetAngularVelocity() const;
    float GetX() const;
    float GetY() const;
    float GetPreviousX() const { return m_previousX; }
    float GetPreviousY() const { return m_previousY; }
    float GetLinearVelX() const;
    float GetLinearVelY() const;
    float GetAngularDamping() const;
    float GetLinearDamping() const;
    bool IsBullet() const;
    bool IsFixedRotation() const;
    bool IsActive() const;
    float GetMass() const;
    // The inertia about the body origin.
    float GetInertia() const;
    float GetCentreX() const;
    float GetCentreY() const;
    bool IsDynamic() const;
    bool IsKinematic() const;
    bool IsSleeping() const;

private:
    // A live body outside a step: what every change needs.
    bool Changeable() const;

    CPhysicsWorld* m_world;
    b2Body* m_body;
    CGameInstance* m_instance;
    int32_t m_categorySlot;
    float m_offsetX;
    float m_offsetY;
    float m_previousX = 0;
    float m_previousY = 0;
    std::vector<std::unique_ptr<PhysicsFixtureRecord>> m_fixtures;
    int32_t m_liveFixtures = 0;
};

// The instance's physics object, null when it has none.
CPhysicsObject* Physics_ObjectOf(const CGameInstance* instance);

// Whether any fixture of self's body, placed at (x, y) metres and `angle` radians, overlaps any
// fixture of other's body where it is (the first child of a chain). False when either has no body.
bool Physics_TestOverlap(const CGameInstance* self, const CGameInstance* other, float x, float y, float angle);
