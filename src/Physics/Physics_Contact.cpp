/*
 * Gathers contacts in a vector of records, with a hash index from fixture pair to record position
 * so that repeated reports of one pair merge into one record. Record fills both, Pop takes from
 * the vector's end, and Forget blanks a removed fixture while leaving its record in place. The two
 * containers must change together, since an index entry is only a position in the vector.
 */
#include "Physics/Physics_Contact.h"

#include <cstddef>
#include <functional>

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
        // With manifolds of 2 and 1 points, n = 2 skips the first, becomes 0 and answers the
        // second manifold's only point.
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

size_t CPhysicsContactStack::PairHash::operator()(const PairKey& key) const
{
    const std::hash<const void*> hash;
    // Multiplying one hash keeps nearby addresses from cancelling out in the xor.
    return hash(key.low) ^ (hash(key.high) * 0x9E3779B97F4A7C15ull);
}

CPhysicsContactStack::PairKey CPhysicsContactStack::KeyOf(const b2Fixture* a, const b2Fixture* b)
{
    // std::less orders pointers to unrelated objects, which the built-in < does not guarantee.
    return std::less<const b2Fixture*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
}

void CPhysicsContactStack::Record(b2Fixture* fixtureA, b2Fixture* fixtureB, const PhysicsManifold& manifold)
{
    // The size before the append is the position the new record is about to take.
    const auto [found, added] = m_index.try_emplace(KeyOf(fixtureA, fixtureB), m_records.size());
    if (!added) {
        PhysicsContactStack_Merge(m_records[found->second], manifold);
        return;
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
    // Removing only the last record leaves the other indexed positions right. A record with a null
    // fixture lost its entry in Forget.
    if (record->fixtureA != nullptr && record->fixtureB != nullptr)
        m_index.erase(KeyOf(record->fixtureA, record->fixtureB));
    return true;
}

void CPhysicsContactStack::Clear()
{
    m_records.clear();
    m_index.clear();
}

const PhysicsContactRecord* CPhysicsContactStack::At(int32_t index) const
{
    return index >= 0 && index < Count() ? &m_records[static_cast<size_t>(index)] : nullptr;
}

void CPhysicsContactStack::Forget(const b2Fixture* fixture)
{
    for (PhysicsContactRecord& record : m_records) {
        if (record.fixtureA != fixture && record.fixtureB != fixture)
            continue;
        // The key is built from both pointers, so the entry must go before either is set to null.
        if (record.fixtureA != nullptr && record.fixtureB != nullptr)
            m_index.erase(KeyOf(record.fixtureA, record.fixtureB));
        if (record.fixtureA == fixture)
            record.fixtureA = nullptr;
        if (record.fixtureB == fixture)
            record.fixtureB = nullptr;
    }
}
