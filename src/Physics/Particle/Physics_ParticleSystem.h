// The physics particle solver of a world: particles addressed by index 0..count-1 (each a
// position and velocity in metres, flags, a colour and a user number) and groups made by filling a
// shape, each group a contiguous index range. Deleting marks a particle; the next step removes it
// and keeps the order of the rest. The step works through neighbours within one particle diameter
// found on a uniform grid, and against the colliders the world gives it; it is deterministic.
#pragma once

#include "Physics/Particle/Physics_ParticleCollider.h"
#include "Physics/Particle/Physics_ParticleShape.h"
#include "Physics/Particle/Physics_ParticleVec.h"

#include <cstdint>
#include <vector>

// Particle flags; other bits are kept and read back.
constexpr uint32_t kParticleWater = 0;
constexpr uint32_t kParticleZombie = 2;    // removed at the next step
constexpr uint32_t kParticleWall = 4;      // never moves; others meet it
constexpr uint32_t kParticleSpring = 8;    // keeps the distances to its group neighbours
constexpr uint32_t kParticleElastic = 16;  // keeps the shapes of its group triangles
constexpr uint32_t kParticleViscous = 32;
constexpr uint32_t kParticlePowder = 64;
constexpr uint32_t kParticleTensile = 128;  // surface tension
constexpr uint32_t kParticleColourMixing = 256;

// Group flags.
constexpr uint32_t kParticleGroupSolid = 1;  // other groups are pushed out of it
constexpr uint32_t kParticleGroupRigid = 2;  // moves as one body

// The most particles a system holds, whatever its maximum.
constexpr int32_t kParticleCapacity = 1 << 20;

struct CParticleColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

struct CParticleDef {
    uint32_t flags = kParticleWater;
    CParticleVec position;
    CParticleVec velocity;
    CParticleColour colour;
    int64_t userData = 0;
};

// A group: its particles fill the shape, placed in the group's frame (position, angle in radians).
struct CParticleGroupDef {
    uint32_t flags = kParticleWater;
    uint32_t groupFlags = 0;
    CParticleVec position;
    float angle = 0;
    CParticleVec linearVelocity;
    float angularVelocity = 0;
    CParticleColour colour;
    float strength = 1;
    int64_t userData = 0;
    CParticleShape shape;
};

enum class EParticleResult : uint8_t { Ok, NotFinite, BadShape, TooMany, Full, BadValue, BelowCount };
// What a refusal means, for the caller's message.
const char* ParticleResult_Text(EParticleResult result);

class CParticleSystem {
public:
    // Parameters. Setters refuse what would break the step and change nothing then.
    float Radius() const { return m_radius; }
    EParticleResult SetRadius(float radius);  // above 0
    float Density() const { return m_density; }
    EParticleResult SetDensity(float density);  // above 0
    float Damping() const { return m_damping; }
    EParticleResult SetDamping(float damping);  // 0 or above
    float GravityScale() const { return m_gravityScale; }
    EParticleResult SetGravityScale(float scale);  // finite
    int32_t MaxCount() const { return m_maxCount; }
    EParticleResult SetMaxCount(int32_t count);  // 0 for none, else not below the count
    float ParticleMass() const;

    // Particles.
    int32_t Count() const { return static_cast<int32_t>(m_pos.size()); }
    bool Valid(int32_t index) const { return index >= 0 && index < Count(); }
    // The new particle's index, or -1 with the reason in *why.
    int32_t CreateParticle(const CParticleDef& def, EParticleResult* why = nullptr);
    void DeleteParticle(int32_t index);
    // Marks every particle inside the shape placed at position (not turned); answers how many.
    int32_t DeleteInShape(const CParticleShape& shape, CParticleVec position);
    void SetFlags(int32_t index, uint32_t flags);
    // The flags of every particle whose user number is category, or of all when it is 0.
    void SetFlagsByUserData(int64_t category, uint32_t flags);
    uint32_t Flags(int32_t index) const { return Valid(index) ? m_flags[index] : 0; }
    CParticleVec Position(int32_t index) const { return Valid(index) ? m_pos[index] : CParticleVec{}; }
    CParticleVec Velocity(int32_t index) const { return Valid(index) ? m_vel[index] : CParticleVec{}; }
    CParticleColour Colour(int32_t index) const { return Valid(index) ? m_colour[index] : CParticleColour{}; }
    int64_t UserData(int32_t index) const { return Valid(index) ? m_user[index] : 0; }
    int32_t GroupOf(int32_t index) const { return Valid(index) ? m_group[index] : -1; }

    // Groups: slots, the lowest free one reused. Getters read 0 for a slot without a group.
    int32_t CreateGroup(const CParticleGroupDef& def, EParticleResult* why = nullptr);
    // Moves group b's particles to the end of group a's range and frees b's slot.
    bool JoinGroups(int32_t a, int32_t b);
    // Marks the group's particles and frees its slot.
    bool DeleteGroup(int32_t group);
    bool GroupExists(int32_t group) const;
    int32_t GroupSlots() const { return static_cast<int32_t>(m_groups.size()); }
    int32_t GroupFirst(int32_t group) const;
    int32_t GroupCount(int32_t group) const;
    uint32_t GroupFlags(int32_t group) const;
    void SetGroupFlags(int32_t group, uint32_t flags);
    float GroupMass(int32_t group) const;
    float GroupInertia(int32_t group) const;
    CParticleVec GroupCentre(int32_t group) const;
    CParticleVec GroupLinearVelocity(int32_t group) const;
    float GroupAngularVelocity(int32_t group) const;
    CParticleVec GroupPosition(int32_t group) const;
    float GroupAngle(int32_t group) const;

    // One step of dt seconds under gravity (metres per second squared) against the colliders; the
    // impulses given to dynamic bodies are appended to *impulses when it is given.
    void Step(float dt, CParticleVec gravity, const std::vector<CParticleCollider>& colliders,
              std::vector<CParticleImpulse>* impulses);
    // Removes every particle and group.
    void Clear();

private:
    struct CGroup {
        bool live = false;
        int32_t first = 0;
        int32_t count = 0;
        uint32_t groupFlags = 0;
        float strength = 1;
        CParticleVec position;
        float angle = 0;
        CParticleVec linearVelocity;
        float angularVelocity = 0;
    };
    struct CPair {
        int32_t a, b;
        float strength, distance;
    };
    struct CTriad {
        int32_t a, b, c;
        float strength;
        CParticleVec pa, pb, pc;  // rest offsets from the triangle's centre
    };
    struct CContact {
        int32_t a, b;
        float weight;         // 1 at the same place, 0 one diameter apart
        CParticleVec normal;  // from a to b
        uint32_t flags;       // both particles' flags
    };
    struct CProxy {
        uint64_t key;
        int32_t index;
    };
    struct CStats {
        float mass = 0;
        float inertia = 0;
        CParticleVec centre;
        CParticleVec velocity;
        float angularVelocity = 0;
    };

    int32_t Limit() const;
    void Append(const CParticleDef& def, int32_t group);
    void AddGroupLinks(const std::vector<int32_t>& lattice, int32_t columns, int32_t rows, uint32_t flags,
                       float strength);
    CStats Statistics(const CGroup& group) const;
    // Reorders the particles: order lists, for each new index, the old index it takes; old indices
    // left out are removed. Pairs, triads and group ranges follow; groups emptied are freed.
    void Reorder(const std::vector<int32_t>& order);
    void RemoveZombies();
    void FindContacts();
    // The particles whose positions lie in the box, found through the grid of the step, cell by cell.
    void GatherInBounds(CParticleVec lower, CParticleVec upper, std::vector<int32_t>& out) const;
    void ApplyPressure(float dt);
    void ApplyDamping();
    void ApplyBehaviours(float dt, uint32_t present);
    void ApplySprings(float dt);
    void ApplyElastic(float dt);
    void LimitVelocities(float dt);
    void Collide(float dt, const std::vector<CParticleCollider>& colliders, std::vector<CParticleImpulse>* impulses);
    void MoveRigidGroups(float dt);

    float m_radius = 1;
    float m_density = 1;
    float m_damping = 1;
    float m_gravityScale = 1;
    int32_t m_maxCount = 0;

    std::vector<CParticleVec> m_pos;
    std::vector<CParticleVec> m_vel;
    std::vector<uint32_t> m_flags;
    std::vector<CParticleColour> m_colour;
    std::vector<int64_t> m_user;
    std::vector<int32_t> m_group;
    std::vector<CGroup> m_groups;
    std::vector<CPair> m_pairs;
    std::vector<CTriad> m_triads;
    bool m_zombies = false;

    // Step scratch, kept for its capacity.
    std::vector<CProxy> m_proxies;
    std::vector<CContact> m_contacts;
    std::vector<float> m_weight;
    std::vector<float> m_pressure;
    std::vector<CParticleVec> m_normalSum;
    std::vector<int32_t> m_order;
};
