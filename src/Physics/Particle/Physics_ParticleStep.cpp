// One step of the particle solver: gravity, pressure and damping from neighbours, the behaviours
// of the flags, springs and triangles, a speed limit of one diameter a step, the colliders, rigid
// groups moving as one body, then the move.
#include "Physics/Particle/Physics_ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// Strengths of the behaviours, as fractions of what would undo a difference in one step.
constexpr float kPressureStrength = 0.05f;
constexpr float kMaxPressure = 0.25f;
constexpr float kMinWeight = 1.0f;  // a particle at rest on the lattice has this much neighbour weight
constexpr float kViscousStrength = 0.25f;
constexpr float kPowderStrength = 0.5f;
constexpr float kPowderMinWeight = 0.25f;  // a lattice neighbour's weight: powder only pushes closer ones
constexpr float kTensilePressure = 0.2f;
constexpr float kTensileNormal = 0.2f;
constexpr float kMaxTensile = 0.5f;
constexpr float kSpringStrength = 0.25f;
constexpr float kElasticStrength = 0.25f;
constexpr float kSolidEjection = 0.25f;
constexpr int32_t kColourMixShift = 2;  // each step both colours move a quarter of their difference

void MixChannel(uint8_t& a, uint8_t& b)
{
    const int32_t shift = (static_cast<int32_t>(b) - static_cast<int32_t>(a)) / (1 << kColourMixShift);
    a = static_cast<uint8_t>(a + shift);
    b = static_cast<uint8_t>(b - shift);
}

// A group's strength as a factor of the links' pull: 2 undoes a difference in one step, more would
// overshoot.
float LinkStrength(float strength)
{
    return std::clamp(strength, 0.0f, 2.0f);
}

}  // namespace

void CParticleSystem::Step(float dt, CParticleVec gravity, const std::vector<CParticleCollider>& colliders,
                           std::vector<CParticleImpulse>* impulses)
{
    // A step so short that a diameter a step is no finite speed has nothing to do.
    if (!(dt > 0) || !std::isfinite(dt) || !std::isfinite(2 * m_radius / dt))
        return;
    RemoveZombies();
    if (Count() == 0)
        return;
    if (!ParticleVec_Finite(gravity))
        gravity = {};
    FindContacts();
    uint32_t present = 0;
    for (const uint32_t flags : m_flags)
        present |= flags;
    const CParticleVec fall = (dt * m_gravityScale) * gravity;
    for (int32_t i = 0; i < Count(); ++i)
        m_vel[i] += fall;
    ApplyPressure(dt);
    ApplyDamping();
    ApplyBehaviours(dt, present);
    if (!m_pairs.empty())
        ApplySprings(dt);
    if (!m_triads.empty())
        ApplyElastic(dt);
    LimitVelocities(dt);
    Collide(dt, colliders, impulses);
    MoveRigidGroups(dt);
    // A particle whose motion overflowed (at the edge of the float range) stops where it is.
    for (int32_t i = 0; i < Count(); ++i) {
        const CParticleVec next = m_pos[i] + dt * m_vel[i];
        if ((m_flags[i] & kParticleWall) || !ParticleVec_Finite(next))
            m_vel[i] = {};
        else
            m_pos[i] = next;
    }
}

void CParticleSystem::ApplyPressure(float dt)
{
    m_weight.assign(Count(), 0);
    for (const CContact& c : m_contacts) {
        m_weight[c.a] += c.weight;
        m_weight[c.b] += c.weight;
    }
    // Pressure grows with the weight above rest, up to a limit; powder and tensile particles keep
    // their own rules instead. It is kept as the velocity it gives per unit of contact weight.
    const float criticalVelocity = 2 * m_radius / dt;
    const float perWeight = kPressureStrength * criticalVelocity;
    const float most = kMaxPressure * criticalVelocity;
    m_pressure.resize(Count());
    for (int32_t i = 0; i < Count(); ++i) {
        const float h = perWeight * std::max(0.0f, m_weight[i] - kMinWeight);
        m_pressure[i] = (m_flags[i] & (kParticlePowder | kParticleTensile)) ? 0 : std::min(h, most);
    }
    for (const CContact& c : m_contacts) {
        const CParticleVec f = (c.weight * (m_pressure[c.a] + m_pressure[c.b])) * c.normal;
        m_vel[c.a] -= f;
        m_vel[c.b] += f;
    }
}

void CParticleSystem::ApplyDamping()
{
    // Approaching neighbours lose some of their approach, never more than all of it.
    for (const CContact& c : m_contacts) {
        const float vn = ParticleVec_Dot(m_vel[c.b] - m_vel[c.a], c.normal);
        if (vn >= 0)
            continue;
        const float share = 0.5f * std::min(1.0f, m_damping * c.weight);
        const CParticleVec f = (share * vn) * c.normal;
        m_vel[c.a] += f;
        m_vel[c.b] -= f;
    }
}

void CParticleSystem::ApplyBehaviours(float dt, uint32_t present)
{
    const float criticalVelocity = 2 * m_radius / dt;
    const bool tensile = (present & kParticleTensile) != 0;
    bool solid = false;
    for (const CGroup& g : m_groups)
        solid = solid || (g.live && (g.groupFlags & kParticleGroupSolid));
    if (tensile)
        m_normalSum.assign(Count(), {});
    for (const CContact& c : m_contacts) {
        if (tensile && (c.flags & kParticleTensile)) {
            const CParticleVec weighted = ((1 - c.weight) * c.weight) * c.normal;
            m_normalSum[c.a] -= weighted;
            m_normalSum[c.b] += weighted;
        }
    }
    if (!(present & (kParticleViscous | kParticlePowder | kParticleTensile | kParticleColourMixing)) && !solid)
        return;
    for (const CContact& c : m_contacts) {
        CParticleVec f;
        if (c.flags & kParticleViscous)
            f -= (0.5f * kViscousStrength * c.weight) * (m_vel[c.b] - m_vel[c.a]);
        if ((c.flags & kParticlePowder) && c.weight > kPowderMinWeight)
            f += (kPowderStrength * criticalVelocity * (c.weight - kPowderMinWeight)) * c.normal;
        if (tensile && (c.flags & kParticleTensile)) {
            const float h = m_weight[c.a] + m_weight[c.b];
            const float s = ParticleVec_Dot(m_normalSum[c.b] - m_normalSum[c.a], c.normal);
            const float fn = std::min((kTensilePressure * (h - 2) + kTensileNormal * s) * criticalVelocity,
                                      kMaxTensile * criticalVelocity) *
                             c.weight;
            f += fn * c.normal;
        }
        if (solid) {
            const int32_t ga = m_group[c.a], gb = m_group[c.b];
            const bool solidA = ga >= 0 && (m_groups[ga].groupFlags & kParticleGroupSolid);
            const bool solidB = gb >= 0 && (m_groups[gb].groupFlags & kParticleGroupSolid);
            if (ga != gb && (solidA || solidB))
                f += (kSolidEjection * c.weight * c.weight * criticalVelocity) * c.normal;
        }
        m_vel[c.a] -= f;
        m_vel[c.b] += f;
        if ((m_flags[c.a] & m_flags[c.b] & kParticleColourMixing) != 0) {
            CParticleColour& x = m_colour[c.a];
            CParticleColour& y = m_colour[c.b];
            MixChannel(x.r, y.r);
            MixChannel(x.g, y.g);
            MixChannel(x.b, y.b);
            MixChannel(x.a, y.a);
        }
    }
}

void CParticleSystem::ApplySprings(float dt)
{
    const float strength = kSpringStrength / dt;
    for (const CPair& pair : m_pairs) {
        const CParticleVec pa = m_pos[pair.a] + dt * m_vel[pair.a];
        const CParticleVec pb = m_pos[pair.b] + dt * m_vel[pair.b];
        const CParticleVec d = pb - pa;
        const float r = ParticleVec_Length(d);
        if (!(r > 0))
            continue;
        const CParticleVec f = (strength * LinkStrength(pair.strength) * (pair.distance - r) / r) * d;
        m_vel[pair.a] -= f;
        m_vel[pair.b] += f;
    }
}

void CParticleSystem::ApplyElastic(float dt)
{
    // Each triangle is pulled towards its rest shape turned to best fit where it is going.
    const float strength = kElasticStrength / dt;
    for (const CTriad& t : m_triads) {
        CParticleVec pa = m_pos[t.a] + dt * m_vel[t.a];
        CParticleVec pb = m_pos[t.b] + dt * m_vel[t.b];
        CParticleVec pc = m_pos[t.c] + dt * m_vel[t.c];
        const CParticleVec mid = (1.0f / 3) * (pa + pb + pc);
        pa -= mid;
        pb -= mid;
        pc -= mid;
        const float s = ParticleVec_Cross(t.pa, pa) + ParticleVec_Cross(t.pb, pb) + ParticleVec_Cross(t.pc, pc);
        const float c = ParticleVec_Dot(t.pa, pa) + ParticleVec_Dot(t.pb, pb) + ParticleVec_Dot(t.pc, pc);
        const float len = std::sqrt(s * s + c * c);
        if (!(len > 0))
            continue;
        const float k = strength * LinkStrength(t.strength);
        m_vel[t.a] += k * (ParticleVec_Rotate(t.pa, c / len, s / len) - pa);
        m_vel[t.b] += k * (ParticleVec_Rotate(t.pb, c / len, s / len) - pb);
        m_vel[t.c] += k * (ParticleVec_Rotate(t.pc, c / len, s / len) - pc);
    }
}

void CParticleSystem::LimitVelocities(float dt)
{
    // At most one diameter a step, so nothing jumps over a neighbour or a thin collider.
    const float most = 2 * m_radius / dt;
    const float mostSq = most * most;
    for (CParticleVec& v : m_vel) {
        if (!ParticleVec_Finite(v)) {
            v = {};
            continue;
        }
        const float speedSq = ParticleVec_LengthSq(v);
        if (speedSq > mostSq)
            v = (most / std::sqrt(speedSq)) * v;
    }
}

void CParticleSystem::Collide(float dt, const std::vector<CParticleCollider>& colliders,
                              std::vector<CParticleImpulse>* impulses)
{
    const float mass = ParticleMass();
    const float reach = 2 * m_radius + m_radius;  // a step's move plus the particle's radius
    for (const CParticleCollider& collider : colliders) {
        if (!ParticleCollider_Valid(collider))
            continue;
        CParticleVec lower, upper;
        ParticleCollider_Bounds(collider, reach, lower, upper);
        GatherInBounds(lower, upper, m_order);
        for (const int32_t i : m_order) {
            if (m_flags[i] & kParticleWall)
                continue;
            const CParticleVec p = m_pos[i];
            const CParticleVec next = p + dt * m_vel[i];
            CParticleSurface surface;
            if (!ParticleCollider_Surface(collider, p, next, surface) || !(surface.distance < m_radius))
                continue;
            // Put back on the surface one radius out, as a change of velocity this step.
            const CParticleVec push = ((m_radius - surface.distance) / dt) * surface.normal;
            if (!ParticleVec_Finite(push))
                continue;
            m_vel[i] += push;
            if (collider.dynamic && impulses)
                impulses->push_back({collider.body, next, (-mass) * push});
        }
    }
}

void CParticleSystem::MoveRigidGroups(float dt)
{
    for (CGroup& group : m_groups) {
        if (!group.live || !(group.groupFlags & kParticleGroupRigid) || group.count <= 0)
            continue;
        const CStats stats = Statistics(group);
        const float turn = stats.angularVelocity * dt;
        const float c = std::cos(turn), s = std::sin(turn);
        const CParticleVec centre = stats.centre + dt * stats.velocity;
        for (int32_t i = group.first; i < group.first + group.count; ++i) {
            const CParticleVec target = centre + ParticleVec_Rotate(m_pos[i] - stats.centre, c, s);
            m_vel[i] = (1 / dt) * (target - m_pos[i]);
        }
        group.position = centre + ParticleVec_Rotate(group.position - stats.centre, c, s);
        group.angle += turn;
        group.linearVelocity = stats.velocity;
        group.angularVelocity = stats.angularVelocity;
    }
}
