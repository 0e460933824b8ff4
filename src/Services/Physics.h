// What the rest of the engine uses of the physics subsystem: the room's world and its step, the
// fixtures an instance's body is built from, the instance's physics object and the contact
// queries of collision events. The physics subsystem owns all of it.
#pragma once

#include <cstdint>

class b2Body;  // the physics library's rigid body
class CGameInstance;
class CPhysicsObject;

// Routes the physics library's assertions to the run-time error report ("-debug").
void Physics_InstallAssertHandler();

// A fixture definition, entered in the fixture table that owns it.
class CPhysicsFixture {
public:
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool awake = true;
    bool kinematic = false;
    // The physics library's fixture definition.
    float friction = 0.0f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool sensor = false;
    int32_t collisionGroup = 0;

    void SetCircleShape(float radiusMetres);
    // An empty polygon of up to 8 points.
    void SetPolygonShape();
    void AddPoint(float xMetres, float yMetres);
};

// A new fixture definition with the next fixture id; the fixture table owns it.
CPhysicsFixture* PhysicsFixture_Create();

// A room's physics world; the room owns and deletes it.
class CPhysicsWorld {
public:
    // Gravity (0, 10), 10 iterations, the given scale and update speed.
    CPhysicsWorld(float pixelToMetreScale, int32_t updateSpeed);
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // A new world with the source's gravity, iterations, update speed and scale and no bodies;
    // the caller owns it.
    static CPhysicsWorld* CopyFrom(const CPhysicsWorld* source);

    // Advances the world by 1 / roomSpeed seconds and fires the contacts' collision events;
    // `anyOnPath` first moves the bodies of path-following instances to their instances.
    int32_t Step(int32_t roomSpeed, bool anyOnPath);
    void SetGravity(float x, float y);
    // Adds the fixture to the instance's body, making body and physics object on the first bind.
    bool BindFixture(CPhysicsFixture* fixture, CGameInstance* instance, float offsetX, float offsetY);
    void DestroyBody(CPhysicsObject* object);
    // Contacts of the current contact during a collision event; 0 / false when the instance is
    // not in it or n is out of range. Points in room pixels.
    int32_t GetCollisionPointCount(CGameInstance* instance);
    bool GetCollisionPoint(CGameInstance* instance, int32_t n, float* x, float* y);
    bool GetCollisionNormal(CGameInstance* instance, int32_t n, float* x, float* y);

    float pixelToMetreScale;
    int32_t updateSpeed;
};

// An instance's body in the room's world.
class CPhysicsObject {
public:
    b2Body* body = nullptr;
    float previousX = 0.0f;  // world units
    float previousY = 0.0f;

    // Destroys the body's joints and the body and frees the fixture table; delete the record after.
    void Destroy();
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetAngularVelocity(float degreesPerSecond);
    void SetLinearVelocity(float x, float y);
};
