// The contacts of one step: every touching fixture pair the library reports is recorded with its
// manifolds (contact points and normals in metres), and after the step the records are popped, last
// recorded first, to fire the Collision events.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Physics/Physics_Fixture.h"

class b2Fixture;

// The most manifolds one pair keeps in one frame; more are dropped with a warning.
constexpr int32_t PHYSICS_MANIFOLDS = 8;

// One manifold as the world sees it: up to 2 points and the normal from fixture A to B.
struct PhysicsManifold {
    int32_t pointCount = 0;
    PhysicsPoint normal{0, 0};
    PhysicsPoint points[2] = {};
};

struct PhysicsContactRecord {
    int32_t manifoldCount = 0;
    // Either becomes null when its fixture is removed meanwhile.
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    PhysicsManifold manifolds[PHYSICS_MANIFOLDS];

    // The sum of the manifolds' point counts.
    int32_t PointCount() const;
    // Point `n` counted across the manifolds in order, with its manifold's normal; false past the
    // last point.
    bool Point(int32_t n, PhysicsPoint* point, PhysicsPoint* normal) const;
};

// Adds a manifold to the record; at 8 already, "WARNING: Too many manifolds in collision\n" goes to
// the debug console and the manifold is dropped.
void PhysicsContactStack_Merge(PhysicsContactRecord& record, const PhysicsManifold& manifold);

class CPhysicsContactStack {
public:
    // The record of the pair in either order, merged into; else a new record. Found through an
    // index, so a step of many touching pairs records each at a constant cost.
    void Record(b2Fixture* fixtureA, b2Fixture* fixtureB, const PhysicsManifold& manifold);
    // Takes the last record into `record`; false when empty.
    bool Pop(PhysicsContactRecord* record);
    const PhysicsContactRecord* At(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }
    void Clear();
    // Every record naming the fixture forgets it; a later pair of a fixture made at its address
    // starts a record of its own.
    void Forget(const b2Fixture* fixture);

private:
    // A pair in either order: the lower address first.
    struct PairKey {
        const b2Fixture* low;
        const b2Fixture* high;
        bool operator==(const PairKey& other) const { return low == other.low && high == other.high; }
    };
    struct PairHash {
        size_t operator()(const PairKey& key) const;
    };
    static PairKey KeyOf(const b2Fixture* a, const b2Fixture* b);

    std::vector<PhysicsContactRecord> m_records;
    // Pair -> index of its record, for the records whose fixtures are both still there.
    std::unordered_map<PairKey, size_t, PairHash> m_index;
};
