#include "Physics/Physics_Contact.h"

#include <cstddef>

#include "Base/Base_Console.h"

int32_t PhysicsContactRecord::PointCount() const
{
    int32_t total = 0;
    for (int32_t i = 0; i < manifoldCount; ++i)
        total += manifolds[i].pointCount;
    return total;
}

bool PhysicsContactRecord::Point(int32_t n, PhysicsPoint* point, PhysicsPoint* normal) const
{
    if (n < 0)
        return false;
    for (int32_t i = 0; i < manifoldCount; ++i) {
        const PhysicsManifold& manifold = manifolds[i];
        if (n < manifold.pointCount) {
            *point = manifold.points[n];
            *normal = manifold.normal;
            return true;
        }
        n -= manifold.pointCount;
    }
    return false;
}

void PhysicsContactStack_Merge(PhysicsContactRecord& record, const PhysicsManifold& manifold)
{
    if (record.manifoldCount >= PHYSICS_MANIFOLDS) {
        DebugConsole.Output("WARNING: Too many manifolds in collision\n");
        return;
    }
    record.manifolds[record.manifoldCount++] = manifold;
}

void CPhysicsContactStack::Record(b2Fixture* fixtureA, b2Fixture* fixtureB, const PhysicsManifold& manifold)
{
    for (PhysicsContactRecord& record : m_records) {
        if ((record.fixtureA == fixtureA && record.fixtureB == fixtureB) ||
            (record.fixtureA == fixtureB && record.fixtureB == fixtureA)) {
            PhysicsContactStack_Merge(record, manifold);
            return;
        }
    }
    PhysicsContactRecord& record = m_records.emplace_back();
    record.fixtureA = fixtureA;
    record.fixtureB = fixtureB;
    PhysicsContactStack_Merge(record, manifold);
}

bool CPhysicsContactStack::Pop(PhysicsContactRecord* record)
{
    if (m_records.empty())
        return false;
    *record = m_records.back();
    m_records.pop_back();
    return true;
}

const PhysicsContactRecord* CPhysicsContactStack::At(int32_t index) const
{
    return index >= 0 && index < Count() ? &m_records[static_cast<size_t>(index)] : nullptr;
}

void CPhysicsContactStack::Forget(const b2Fixture* fixture)
{
    for (PhysicsContactRecord& record : m_records) {
        if (record.fixtureA == fixture)
            record.fixtureA = nullptr;
        if (record.fixtureB == fixture)
            record.fixtureB = nullptr;
    }
}
