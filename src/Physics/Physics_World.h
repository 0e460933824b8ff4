// A room's physics world: one library world with the room's units around it. Lengths convert as
// metres = pixels x scale; a body angle in radians is -(instance angle in degrees) x pi / 180 with
// the single-precision pi; gravity is metres per second squared as given. The world steps once a
// frame from the motion pass, writes the bodies' places back to their instances and fires the
// Collision events of the contacts the step recorded. It also hands out the 32 collision
// categories that decide which objects' fixtures meet.
//
// Joints and particles live in the world too: each library step first steps the particles against
// the bodies' fixtures, and the world frees its joints before its bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Physics/Particle/Physics_ParticleGroupBuilder.h"
#include "Physics/Particle/Physics_ParticleSystem.h"
#include "Physics/Physics_Contact.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2World;
class CGameInstance;
class IBuffer;
class CPhysicsFixture;
class CPhysicsObject;
struct PhysicsFixtureRecord;

constexpr int32_t PHYSICS_CATEGORIES = 32;
// A frame makes at most this many library steps, whatever the update speed.
constexpr int32_t PHYSICS_STEPS_PER_FRAME = 64;
// The fixtures the Collision events of one frame may bind, bodies made by them included: each new
// fixture meets the others in the next step, and the library pairs fixtures at a cost that grows
// with the square of a body's contacts, so events binding fixtures from every contact they get
// would make the next step run for minutes.
constexpr int32_t PHYSICS_EVENT_FIXTURES_PER_FRAME = 128;
constexpr double PHYSICS_PI = 3.1415927410125732;

struct PhysicsCollisionCategory {
    int32_t objectIndex = -1;  // -1: the slot is free
    uint32_t bit = 0;
    uint32_t mask = 0;
};

// Whether a scale can convert between pixels and metres: finite and above 0.
bool Physics_IsValidScale(float scale);
// A room angle in degrees as a library angle, and back.
float Physics_RoomToBodyAngle(float degrees);
float Physics_BodyToRoomAngle(float radians);
// (x, y) rotated by `radians`; unchanged when it is (0, 0).
void Physics_RotateOffset(float x, float y, float radians, float* outX, float* outY);

class CLibraryCallbacks;

class CPhysicsWorld {
public:
    // Gravity (0, 10), 10 iterations; the scale must pass Physics_IsValidScale.
    CPhysicsWorld(float scale, int32_t updateSpeed);
    // Another world with the source's gravity, iterations, update speed and scale and nothing in it.
    static std::unique_ptr<CPhysicsWorld> CopyFrom(const CPhysicsWorld& source);
    // Every body goes; the instances of this world's bodies are left without one.
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    float Scale() const { return m_scale; }
    // False (nothing changes) for a scale Physics_IsValidScale refuses.
    bool SetScale(float scale);
    int32_t UpdateSpeed() const { return m_updateSpeed; }
    void SetUpdateSpeed(int32_t speed) { m_updateSpeed = speed; }
    int32_t Iterations() const { return m_iterations; }
    void SetIterations(int32_t iterations) { m_iterations = iterations; }
    bool Paused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }

    // False for a value that is not finite. Any gravity but (0, 0) wakes every sleeping dynamic body.
    bool SetGravity(float x, float y);
    float GravityX() const;
    float GravityY() const;

    // One frame at room speed `roomSpeed`: nothing at or below 0; instances following a path move
    // along it first when `syncPaths` is set (their static and kinematic bodies follow them); then,
    // unless paused, update speed / room speed library steps (at most PHYSICS_STEPS_PER_FRAME),
    // the write-back to the instances and the Collision events. A stop request (Support_Stop.h)
    // ends the library steps before the next one, and no new contact is made once it stands.
    void Step(int32_t roomSpeed, bool syncPaths);
    // The library steps the last Step made.
    int32_t LastStepCount() const { return m_lastSteps; }

    // Binds a library fixture made from `fixture` to the instance's body, making the body on the
    // instance's first bind. The offset (pixels) places the instance relative to the body origin.
    // The fixture's number on that body, or -1 with a message. While the Collision events run, at
    // most PHYSICS_EVENT_FIXTURES_PER_FRAME binds a frame are taken; the rest answer -1, the
    // first of them with a console line.
    int32_t BindFixture(const CPhysicsFixture& fixture, CGameInstance* instance, float offsetX, float offsetY);

    // Contacts: recorded by the library callbacks during a step, dispatched after it.
    void RecordContact(b2Contact* contact);
    void DispatchCollisions();
    const CPhysicsContactStack& Contacts() const { return m_contacts; }
    // Forgets a fixture about to be destroyed in the recorded contacts.
    void ForgetFixture(const b2Fixture* fixture);
    // The contact whose Collision events run, when the instance is one of its pair; else null.
    const PhysicsContactRecord* GetCurrentContact(const CGameInstance* instance) const;
    int32_t GetCollisionPointCount(const CGameInstance* instance) const;
    // Point or normal `n` of the current contact (points in pixels); false outside it.
    bool GetCollisionPoint(const CGameInstance* instance, int32_t n, float* x, float* y) const;
    bool GetCollisionNormal(const CGameInstance* instance, int32_t n, float* x, float* y) const;
    bool Dispatching() const { return m_dispatching; }

    // Categories.
    int32_t FindCategory(int32_t objectIndex) const;
    int32_t AssignCategory(int32_t objectIndex);
    int32_t GetCategoryObject(int32_t objectIndex, const std::vector<int32_t>& others) const;
    int32_t GetCategoryFor(int32_t objectIndex);
    const PhysicsCollisionCategory& Category(int32_t slot) const { return m_categories[slot]; }
    // The fixtures of the objects whose category slot changed since `before` (bit or mask) take
    // their slot's filter again; the others are left alone.
    void RefreshFilters(const PhysicsCollisionCategory (&before)[PHYSICS_CATEGORIES]);

    // Bodies. An object joins its world when made and leaves it when freed.
    void AddObject(CPhysicsObject* object);
    void RemoveObject(CPhysicsObject* object);
    const std::vector<CPhysicsObject*>& Objects() const { return m_objects; }
    // Destroys a body, or keeps it until the end of the Collision events running now.
    void DestroyBody(b2Body* body);
    // Destroys a library fixture, or keeps it as DestroyBody does.
    void DestroyFixture(b2Fixture* fixture);
    // Every body's instance loses its physics object.
    void DestroyAllObjects();
    // Whether the library is inside a step (bodies cannot change).
    bool Locked() const;
    b2World* Library() const { return m_world.get(); }

    // Particles (Physics_WorldParticles*.cpp): the world's particle system in room units, pixels,
    // pixels a second and degrees, converted with the scale. Each library step of Step runs the
    // particle solver first, against the world's non-sensor fixtures. Colours are colour words
    // (red in the low byte) with an alpha of 0 to 1; the category is the particles' user number.
    // Out-of-range particle and group indices are ignored, or read as 0.
    CParticleSystem& Particles() { return m_particles; }
    const CParticleSystem& Particles() const { return m_particles; }
    // The new particle's index, or -1 with a message.
    int32_t CreateParticle(uint32_t flags, float x, float y, float vx, float vy, uint32_t colour, double alpha,
                           int64_t category);
    void DeleteParticle(int32_t index);
    // Marks every particle inside the region; the polygon is the convex hull of at most the first
    // 8 points (room positions); fewer than 3 points, or all on one line, delete nothing.
    void DeleteParticleRegionCircle(float x, float y, float radius);
    void DeleteParticleRegionBox(float x, float y, float halfWidth, float halfHeight);
    void DeleteParticleRegionPoly(const PhysicsPoint* points, int32_t count);
    void SetParticleFlags(int32_t index, uint32_t flags);
    // The flags of every particle of the category, or of all for category 0.
    void SetParticleCategoryFlags(int64_t category, uint32_t flags);

    // The group definition scripts build: begin sets all but the shape (the room angle becomes
    // the library angle -angle x pi / 180); the shape stays from one group to the next.
    void BeginParticleGroup(uint32_t flags, uint32_t groupFlags, float x, float y, float angle, float vx, float vy,
                            float angularVelocity, uint32_t colour, double alpha, float strength, int64_t category);
    void ParticleGroupCircle(float radius);
    // A half extent of 0 counts as 1 pixel; negative ones as their size.
    void ParticleGroupBox(float halfWidth, float halfHeight);
    void ParticleGroupPolygon();
    void AddParticleGroupPoint(float x, float y);
    // The new group's index (its slot, the lowest free one), or -1 with a message.
    int32_t EndParticleGroup();
    void JoinParticleGroups(int32_t a, int32_t b);
    void DeleteParticleGroup(int32_t group);
    void SetParticleGroupFlags(int32_t group, uint32_t flags);
    uint32_t GetParticleGroupFlags(int32_t group) const;
    int32_t GetParticleGroupCount(int32_t group) const;
    float GetParticleGroupMass(int32_t group) const;
    float GetParticleGroupInertia(int32_t group) const;
    float GetParticleGroupCentreX(int32_t group) const;
    float GetParticleGroupCentreY(int32_t group) const;
    float GetParticleGroupVelX(int32_t group) const;
    float GetParticleGroupVelY(int32_t group) const;
    float GetParticleGroupAngVel(int32_t group) const;
    float GetParticleGroupX(int32_t group) const;
    float GetParticleGroupY(int32_t group) const;
    // Degrees with no sign change: a group begun at angle a reads -a.
    float GetParticleGroupAngle(int32_t group) const;

    // The records of all particles, of one, or of a group's, written at the buffer's position
    // (which is left where it was); nothing for an empty range.
    void GetParticleData(IBuffer* buffer, uint32_t fields) const;
    void GetParticleDataParticle(int32_t index, IBuffer* buffer, uint32_t fields) const;
    void GetParticleGroupData(int32_t group, IBuffer* buffer, uint32_t fields) const;

    // The selected particles as quads of the sprite's subimage (wrapped into its frames); nothing
    // for a sprite without frames or texture. The angle is in radians.
    void DrawParticles(uint32_t typeMask, int64_t category, int32_t sprite, int32_t subimage) const;
    void DrawParticlesExt(uint32_t typeMask, int64_t category, int32_t sprite, int32_t subimage, float xscale,
                          float yscale, float angle, uint32_t colour, double alpha) const;

    // The particle system's parameters; the radius in pixels. A setter refuses, with a message,
    // a value that would break the solver (a radius or density not above 0, a maximum below the
    // count, a value that is not finite) and changes nothing then.
    float GetParticleRadius() const;
    bool SetParticleRadius(float pixels);
    bool SetParticleDensity(float density);
    bool SetParticleDamping(float damping);
    bool SetParticleGravityScale(float scale);
    bool SetParticleMaxCount(int32_t count);

private:
    // The fixture takes the filter of its owner's category slot.
    void RefreshFixture(PhysicsFixtureRecord& record);
    void StorePreviousPositions();
    void UpdateInstances();
    void SyncPathInstances();
    void DestroyDeferred();
    // Frees every object's instance link; the bodies are destroyed, or left to the library world.
    void ReleaseObjects(bool destroyBodies);
    // Point `n` of the current contact with its normal (metres), when the instance is in it.
    bool CurrentPoint(const CGameInstance* instance, int32_t n, PhysicsPoint* point, PhysicsPoint* normal) const;

    CPhysicsContactStack m_contacts;
    PhysicsContactRecord m_current;
    bool m_dispatching = false;
    // The fixtures the Collision events of this frame bound.
    int32_t m_eventFixtures = 0;
    bool m_haveCurrent = false;
    std::unique_ptr<b2World> m_world;
    std::unique_ptr<CLibraryCallbacks> m_callbacks;
    int32_t m_updateSpeed;
    int32_t m_iterations = 10;
    float m_scale;
    bool m_paused = false;
    int32_t m_lastSteps = 0;
    PhysicsCollisionCategory m_categories[PHYSICS_CATEGORIES];
    std::vector<CPhysicsObject*> m_objects;
    std::vector<b2Body*> m_deferredBodies;
    std::vector<b2Fixture*> m_deferredFixtures;
    CParticleSystem m_particles;
    CParticleGroupBuilder m_groupBuilder;
};
