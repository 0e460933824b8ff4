/*
 * Holds the particle store between steps: the settings, adding particles, marking them for
 * removal, and closing the gaps. A particle is one index across six parallel arrays, so those
 * arrays must grow, clear and reorder together. Deleting moves nothing; it sets the zombie flag
 * and raises m_zombies. Step then starts with RemoveZombies, which lists the survivors and passes
 * them to Reorder, and that rewrites the arrays, the spring and triangle links and the group
 * ranges to the new indices.
 */
#include "Physics/Particle/Physics_ParticleSystem.h"

#include <cmath>

const char* ParticleResult_Text(EParticleResult result)
{
    switch (result) {
    case EParticleResult::Ok:
        return "done";
    case EParticleResult::NotFinite:
        return "not a finite number";
    case EParticleResult::BadShape:
        return "the shape has no area";
    case EParticleResult::TooMany:
        return "too many particles";
    case EParticleResult::Full:
        return "the particle maximum is reached";
    case EParticleResult::BadValue:
        return "the value must be above 0";
    case EParticleResult::BelowCount:
        return "the maximum is below the particle count";
    }
    return "unknown";
}

namespace {

// Stores value in field when it is finite and above the floor (or at it, when allowed).
EParticleResult Assign(float& field, float value, float floor, bool floorAllowed)
{
    // Tested before the range, because a NaN compares false with the floor and would otherwise be
    // stored.
    if (!std::isfinite(value))
        return EParticleResult::NotFinite;
    if (value < floor || (value == floor && !floorAllowed))
        return EParticleResult::BadValue;
    field = value;
    return EParticleResult::Ok;
}

}  // namespace

EParticleResult CParticleSystem::SetRadius(float radius)
{
    return Assign(m_radius, radius, 0, false);
}
EParticleResult CParticleSystem::SetDensity(float density)
{
    return Assign(m_density, density, 0, false);
}
EParticleResult CParticleSystem::SetDamping(float damping)
{
    return Assign(m_damping, damping, 0, true);
}
EParticleResult CParticleSystem::SetGravityScale(float scale)
{
    // With minus infinity as an allowed floor every finite scale passes, negative ones too, which
    // turn gravity round.
    return Assign(m_gravityScale, scale, -INFINITY, true);
}

EParticleResult CParticleSystem::SetMaxCount(int32_t count)
{
    if (count < 0)
        return EParticleResult::BadValue;
    // Zero skips this test because it lifts the maximum. With 100 particles, 50 is refused while
    // 100 and 0 are accepted.
    if (count > 0 && count < Count())
        return EParticleResult::BelowCount;
    m_maxCount = count;
    return EParticleResult::Ok;
}

float CParticleSystem::ParticleMass() const
{
    // A particle stands for a square of this side, so at radius 1 and density 1 it has mass 1.5 *
    // 1.5 = 2.25.
    const float stride = 1.5f * m_radius;  // 0.75 of a diameter
    return m_density * stride * stride;
}

int32_t CParticleSystem::Limit() const
{
    return m_maxCount > 0 && m_maxCount < kParticleCapacity ? m_maxCount : kParticleCapacity;
}

// Checks neither the limit nor the values, and leaves the group's first and count alone; those are
// the caller's part. A particle born with the zombie flag must raise m_zombies, or RemoveZombies
// would return early and keep it.
void CParticleSystem::Append(const CParticleDef& def, int32_t group)
{
    m_pos.push_back(def.position);
    m_vel.push_back(def.velocity);
    m_flags.push_back(def.flags);
    m_colour.push_back(def.colour);
    m_user.push_back(def.userData);
    m_group.push_back(group);
    if (def.flags & kParticleZombie)
        m_zombies = true;
}

int32_t CParticleSystem::CreateParticle(const CParticleDef& def, EParticleResult* why)
{
    EParticleResult result = EParticleResult::Ok;
    if (!ParticleVec_Finite(def.position) || !ParticleVec_Finite(def.velocity))
        result = EParticleResult::NotFinite;
    else if (Count() >= Limit())
        result = EParticleResult::Full;
    // Written on success too, so a caller's old reason does not linger.
    if (why)
        *why = result;
    if (result != EParticleResult::Ok)
        return -1;
    // A particle outside every group goes after the last group's range, so ranges stay whole.
    Append(def, -1);
    return Count() - 1;
}

void CParticleSystem::DeleteParticle(int32_t index)
{
    if (!Valid(index))
        return;
    // The other flags stay, and the particle still counts towards Count() and the limit until it
    // is removed.
    m_flags[index] |= kParticleZombie;
    m_zombies = true;
}

int32_t CParticleSystem::DeleteInShape(const CParticleShape& shape, CParticleVec position)
{
    if (!ParticleShape_Valid(shape) || !ParticleVec_Finite(position))
        return 0;
    int32_t marked = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        // Shapes are centred on the origin, so the particle is moved into the shape's frame. One
        // that is already marked is counted again.
        if (ParticleShape_Contains(shape, m_pos[i] - position, 0)) {
            DeleteParticle(i);
            ++marked;
        }
    }
    return marked;
}

void CParticleSystem::SetFlags(int32_t index, uint32_t flags)
{
    if (!Valid(index))
        return;
    // Replaces the whole set, so flags without the zombie bit take back an earlier deletion.
    // m_zombies then stays raised, which RemoveZombies copes with.
    m_flags[index] = flags;
    if (flags & kParticleZombie)
        m_zombies = true;
}

void CParticleSystem::SetFlagsByUserData(int64_t category, uint32_t flags)
{
    for (int32_t i = 0; i < Count(); ++i)
        if (category == 0 || m_user[i] == category)
            SetFlags(i, flags);
}

void CParticleSystem::Clear()
{
    m_pos.clear();
    m_vel.clear();
    m_flags.clear();
    m_colour.clear();
    m_user.clear();
    m_group.clear();
    m_groups.clear();
    m_pairs.clear();
    m_triads.clear();
    m_proxies.clear();
    m_zombies = false;
}

namespace {

template <typename T> void Gather(std::vector<T>& values, const std::vector<int32_t>& order)
{
    // Built aside because order may be any permutation, and writing in place could overwrite a
    // value still to be read.
    std::vector<T> moved;
    moved.reserve(order.size());
    for (const int32_t old : order)
        moved.push_back(values[old]);
    values.swap(moved);
}

}  // namespace

void CParticleSystem::Reorder(const std::vector<int32_t>& order)
{
    // The inverse of order, with -1 for a removed particle: order {0, 2, 3} over four particles
    // gives {0, -1, 1, 2}.
    std::vector<int32_t> newIndex(m_pos.size(), -1);
    for (size_t i = 0; i < order.size(); ++i)
        newIndex[order[i]] = static_cast<int32_t>(i);
    Gather(m_pos, order);
    Gather(m_vel, order);
    Gather(m_flags, order);
    Gather(m_colour, order);
    Gather(m_user, order);
    Gather(m_group, order);
    // Links are compacted in place: kept never passes the link being read, so no unread one is
    // overwritten. A link goes as soon as one of its particles is gone; the others keep their rest
    // values.
    size_t kept = 0;
    for (const CPair& pair : m_pairs) {
        if (newIndex[pair.a] >= 0 && newIndex[pair.b] >= 0)
            m_pairs[kept++] = {newIndex[pair.a], newIndex[pair.b], pair.strength, pair.distance};
    }
    m_pairs.resize(kept);
    kept = 0;
    for (const CTriad& t : m_triads) {
        if (newIndex[t.a] >= 0 && newIndex[t.b] >= 0 && newIndex[t.c] >= 0)
            m_triads[kept++] = {newIndex[t.a], newIndex[t.b], newIndex[t.c], t.strength, t.pa, t.pb, t.pc};
    }
    m_triads.resize(kept);
    // Group ranges from the particles' group numbers; every group's particles are adjacent.
    std::vector<int32_t> before(m_groups.size());
    // The old counts tell a group emptied by this reorder from one that was empty already, which
    // keeps its slot.
    for (size_t g = 0; g < m_groups.size(); ++g) {
        before[g] = m_groups[g].count;
        m_groups[g].count = 0;
    }
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t g = m_group[i];
        if (g < 0)
            continue;
        // The first member met sets the start and the rest only add to the count, so an order that
        // splits a group would give a wrong range.
        if (m_groups[g].count++ == 0)
            m_groups[g].first = i;
    }
    // A freed slot is reset rather than erased, since m_group holds slot numbers and erasing would
    // shift the later groups.
    for (size_t g = 0; g < m_groups.size(); ++g) {
        CGroup& group = m_groups[g];
        if (group.count == 0)
            group.first = std::min(group.first, Count());
        // A group that lost its last particle goes; its slot never names a group that is no more.
        if (group.live && before[g] > 0 && group.count == 0)
            group = CGroup{};
    }
}

void CParticleSystem::RemoveZombies()
{
    if (!m_zombies)
        return;
    m_zombies = false;
    m_order.clear();
    // Walking upwards keeps the survivors in their old order, so each group's particles stay
    // adjacent as Reorder needs.
    for (int32_t i = 0; i < Count(); ++i)
        if (!(m_flags[i] & kParticleZombie))
            m_order.push_back(i);
    // The sizes match when every mark was overwritten by SetFlags before the step; nothing has to
    // move then.
    if (static_cast<int32_t>(m_order.size()) != Count())
        Reorder(m_order);
}
