// Particle groups: filling a shape on a lattice, the springs and triangles of their particles,
// joining, deleting and the group values.
#include "Physics/Particle/Physics_ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// Leaves out the shape, which ParticleShape_Valid checks.
bool GroupDefFinite(const CParticleGroupDef& def)
{
    return ParticleVec_Finite(def.position) && std::isfinite(def.angle) && ParticleVec_Finite(def.linearVelocity) &&
           std::isfinite(def.angularVelocity) && std::isfinite(def.strength);
}

}  // namespace

// Checks everything before touching the system, so a refused group changes nothing. The new
// particles are appended in one run, which lets the group be stored as a first index and a count.
// Reaching the particle limit is no error: the group then holds what fitted, possibly nothing.
int32_t CParticleSystem::CreateGroup(const CParticleGroupDef& def, EParticleResult* why)
{
    EParticleResult result = EParticleResult::Ok;
    CParticleVec lower, upper;
    ParticleShape_Bounds(def.shape, lower, upper);
    // The lattice: multiples of the stride in the group's own frame covering the shape.
    const double stride = 1.5 * static_cast<double>(m_radius);
    // With radius 0.5 the stride is 0.75, so a box of half extents 1.5 by 0.75 spans columns -2 to
    // 2 and rows -1 to 1, which is 15 cells. Doubles keep huge shapes countable until the capacity
    // check.
    const double x0 = std::floor(lower.x / stride), x1 = std::ceil(upper.x / stride);
    const double y0 = std::floor(lower.y / stride), y1 = std::ceil(upper.y / stride);
    const double cells = (x1 - x0 + 1) * (y1 - y0 + 1);
    if (!GroupDefFinite(def))
        result = EParticleResult::NotFinite;
    else if (!ParticleShape_Valid(def.shape))
        result = EParticleResult::BadShape;
    else if (!(cells <= kParticleCapacity))
        result = EParticleResult::TooMany;
    // Written on success as well, so the caller need not set it beforehand.
    if (why)
        *why = result;
    if (result != EParticleResult::Ok)
        return -1;

    // The first dead slot is reused, so a slot number kept after its group was deleted may later
    // name another group.
    int32_t slot = 0;
    while (slot < GroupSlots() && m_groups[slot].live)
        ++slot;
    if (slot == GroupSlots())
        m_groups.emplace_back();
    // Taken after the list may have grown, since growth can move the groups.
    CGroup& group = m_groups[slot];
    group = CGroup{};
    group.live = true;
    group.first = Count();
    group.groupFlags = def.groupFlags;
    group.strength = def.strength;
    group.position = def.position;
    group.angle = def.angle;
    group.linearVelocity = def.linearVelocity;
    group.angularVelocity = def.angularVelocity;

    const int32_t columns = static_cast<int32_t>(x1 - x0 + 1);
    const int32_t rows = static_cast<int32_t>(y1 - y0 + 1);
    // Maps each lattice cell to its particle, or -1 where the shape leaves a gap; AddGroupLinks
    // finds neighbours through it.
    std::vector<int32_t> lattice(static_cast<size_t>(columns) * static_cast<size_t>(rows), -1);
    const float c = std::cos(def.angle), s = std::sin(def.angle);
    // Keeps lattice points that lie on the outline from being lost to rounding.
    const float tolerance = static_cast<float>(stride) * 1e-4f;
    const int32_t limit = Limit();
    CParticleDef particle;
    particle.flags = def.flags;
    particle.colour = def.colour;
    particle.userData = def.userData;
    for (int32_t row = 0; row < rows && Count() < limit; ++row) {
        for (int32_t column = 0; column < columns && Count() < limit; ++column) {
            const CParticleVec local{static_cast<float>((x0 + column) * stride),
                                     static_cast<float>((y0 + row) * stride)};
            if (!ParticleShape_Contains(def.shape, local, tolerance))
                continue;
            const CParticleVec offset = ParticleVec_Rotate(local, c, s);
            particle.position = def.position + offset;
            // The spin adds a velocity across the offset, so the particles start out turning as
            // one rigid body about the group position.
            particle.velocity = def.linearVelocity + ParticleVec_CrossSV(def.angularVelocity, offset);
            // Must come before Append: the current count is the index the new particle gets.
            lattice[static_cast<size_t>(row) * columns + column] = Count();
            Append(particle, slot);
            ++group.count;
        }
    }
    if (def.flags & (kParticleSpring | kParticleElastic))
        AddGroupLinks(lattice, columns, rows, def.flags, def.strength);
    return slot;
}

// Works on the lattice instead of searching by distance, so it needs the particles already placed.
// Rest lengths and triangle shapes are measured from their current positions.
void CParticleSystem::AddGroupLinks(const std::vector<int32_t>& lattice, int32_t columns, int32_t rows, uint32_t flags,
                                    float strength)
{
    // Cells past the left, right or bottom border read as empty. Negative rows are not checked,
    // because the loops ask for the current row and the one below it.
    const auto at = [&](int32_t column, int32_t row) {
        return column >= 0 && column < columns && row < rows ? lattice[static_cast<size_t>(row) * columns + column]
                                                             : -1;
    };
    const auto addTriad = [&](int32_t p, int32_t q, int32_t r) {
        const CParticleVec mid = (1.0f / 3) * (m_pos[p] + m_pos[q] + m_pos[r]);
        // Stores the corners relative to their mean, which makes the rest shape independent of
        // where the triangle lies.
        m_triads.push_back({p, q, r, strength, m_pos[p] - mid, m_pos[q] - mid, m_pos[r] - mid});
    };
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            // The lattice square with corners a, b (right), d (below) and e (below right).
            const int32_t a = at(column, row), b = at(column + 1, row);
            const int32_t d = at(column, row + 1), e = at(column + 1, row + 1);
            if ((flags & kParticleSpring) && a >= 0) {
                // Looking only right and down gives each neighbouring pair one spring. In a full
                // two by two square, a links to b, d and e, b links to d and e, and d links to e:
                // six springs and no duplicates.
                for (const int32_t other : {b, at(column - 1, row + 1), d, e})
                    if (other >= 0)
                        m_pairs.push_back({a, other, strength, ParticleVec_Length(m_pos[other] - m_pos[a])});
            }
            if (!(flags & kParticleElastic))
                continue;
            // Two triangles of a whole square, or the one its three corners make.
            int32_t corners[4];
            int32_t n = 0;
            // The order a, b, e, d walks round the square, so a triangle of three remaining
            // corners winds the same way as the two of a whole square.
            for (const int32_t corner : {a, b, e, d})
                if (corner >= 0)
                    corners[n++] = corner;
            if (n == 4) {
                addTriad(a, b, d);
                addTriad(b, e, d);
            } else if (n == 3) {
                addTriad(corners[0], corners[1], corners[2]);
            }
        }
    }
}

bool CParticleSystem::GroupExists(int32_t group) const
{
    return group >= 0 && group < GroupSlots() && m_groups[group].live;
}

// Builds the new particle order as a list of old indices and lets Reorder apply it. With a at 0 to
// 1, b at 4 to 5 and six particles, the list becomes 0, 1, 4, 5, 2, 3. Group a keeps its slot,
// position and angle, and gains b's flags.
bool CParticleSystem::JoinGroups(int32_t a, int32_t b)
{
    if (!GroupExists(a) || !GroupExists(b) || a == b)
        return false;
    const CGroup& into = m_groups[a];
    const CGroup& from = m_groups[b];
    // b's range moves to just after a's; every other range moves whole, so all stay contiguous.
    const int32_t insertAt = into.first + into.count;
    m_order.clear();
    const auto takeFrom = [&] {
        for (int32_t k = 0; k < from.count; ++k)
            m_order.push_back(from.first + k);
    };
    for (int32_t i = 0; i < Count(); ++i) {
        if (i == insertAt)
            takeFrom();
        if (i < from.first || i >= from.first + from.count)
            m_order.push_back(i);
    }
    // When a's range ends the particle list, the loop never meets insertAt.
    if (insertAt >= Count())
        takeFrom();
    // The labels are changed under the old indices, so this must precede Reorder.
    for (int32_t k = 0; k < from.count; ++k)
        m_group[from.first + k] = a;
    m_groups[a].groupFlags |= from.groupFlags;
    // from refers to this slot, so it is cleared only after its last use.
    m_groups[b] = CGroup{};
    Reorder(m_order);
    return true;
}

bool CParticleSystem::DeleteGroup(int32_t group)
{
    if (!GroupExists(group))
        return false;
    const CGroup& g = m_groups[group];
    for (int32_t k = 0; k < g.count; ++k) {
        // The particle is detached before it is deleted. The loop relies on DeleteParticle leaving
        // the indices and g unchanged while it runs.
        m_group[g.first + k] = -1;
        DeleteParticle(g.first + k);
    }
    m_groups[group] = CGroup{};
    return true;
}

// A missing group also answers 0, which is a possible first index, so GroupExists or GroupCount
// has to tell the two apart.
int32_t CParticleSystem::GroupFirst(int32_t group) const
{
    return GroupExists(group) ? m_groups[group].first : 0;
}
int32_t CParticleSystem::GroupCount(int32_t group) const
{
    return GroupExists(group) ? m_groups[group].count : 0;
}
uint32_t CParticleSystem::GroupFlags(int32_t group) const
{
    return GroupExists(group) ? m_groups[group].groupFlags : 0;
}

void CParticleSystem::SetGroupFlags(int32_t group, uint32_t flags)
{
    // Replaces the flags, unlike joining, which merges them.
    if (GroupExists(group))
        m_groups[group].groupFlags = flags;
}

// Recomputed from the particles on each call, in two passes, since spin is measured about the
// centre and against the mean velocity. Particles at (-1, 0) and (1, 0) with velocities (0, -2)
// and (0, 2) have inertia 2m and angular momentum 4m, hence an angular velocity of 2.
CParticleSystem::CStats CParticleSystem::Statistics(const CGroup& group) const
{
    CStats stats;
    if (group.count <= 0)
        return stats;
    const float m = ParticleMass();
    // The particles have equal mass, so the plain average is the centre of mass.
    const float share = 1.0f / static_cast<float>(group.count);
    for (int32_t i = group.first; i < group.first + group.count; ++i) {
        stats.centre += share * m_pos[i];
        stats.velocity += share * m_vel[i];
    }
    float momentum = 0;
    for (int32_t i = group.first; i < group.first + group.count; ++i) {
        const CParticleVec r = m_pos[i] - stats.centre;
        stats.inertia += m * ParticleVec_LengthSq(r);
        momentum += m * ParticleVec_Cross(r, m_vel[i] - stats.velocity);
    }
    stats.mass = m * static_cast<float>(group.count);
    // A single particle has no inertia about itself and reports no spin.
    stats.angularVelocity = stats.inertia > 0 ? momentum / stats.inertia : 0;
    return stats;
}

float CParticleSystem::GroupMass(int32_t group) const
{
    return GroupExists(group) ? Statistics(m_groups[group]).mass : 0;
}

float CParticleSystem::GroupInertia(int32_t group) const
{
    return GroupExists(group) ? Statistics(m_groups[group]).inertia : 0;
}

CParticleVec CParticleSystem::GroupCentre(int32_t group) const
{
    return GroupExists(group) ? Statistics(m_groups[group]).centre : CParticleVec{};
}

CParticleVec CParticleSystem::GroupLinearVelocity(int32_t group) const
{
    return GroupExists(group) ? Statistics(m_groups[group]).velocity : CParticleVec{};
}

float CParticleSystem::GroupAngularVelocity(int32_t group) const
{
    return GroupExists(group) ? Statistics(m_groups[group]).angularVelocity : 0;
}

// Position and angle are the group's stored values, not derived from its particles as the centre
// is.
CParticleVec CParticleSystem::GroupPosition(int32_t group) const
{
    return GroupExists(group) ? m_groups[group].position : CParticleVec{};
}

float CParticleSystem::GroupAngle(int32_t group) const
{
    return GroupExists(group) ? m_groups[group].angle : 0;
}
