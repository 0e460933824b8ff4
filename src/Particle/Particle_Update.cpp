// One step of a particle system: ageing with step and death particles, motion with gravity and
// attractors, deflectors, changers, destroyers, size, colour and alpha over life, and the emitter
// streams; and the update of every automatic system once per frame.
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Particle/Particle_Spawn.h"
#include "Services/Debug.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Random.h"
#include "Support/Support_Angle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kProfileCategory = 6;
constexpr int32_t kProfileParticles = 10;

// The type record a particle reads: a destroyed type's cleared record; a default record when the id
// lies outside the table (the table was emptied while the particle lived).
const ParticleType& TypeOf(const Particle& p)
{
    static const ParticleType kNone;
    const ParticleType* t = ParticleType_Record(p.type);
    return t != nullptr ? *t : kNone;
}

void RemoveDead(ParticleSystem& ps)
{
    ps.particles.RemoveIf([](const Particle& p) { return p.alive == 0; });
}

// Particles made by count n of a type: n > 0 makes n; n < 0 makes one with chance 1/-n.
int64_t SpawnCount(int32_t n)
{
    if (n > 0)
        return n;
    if (n < 0)
        return static_cast<int64_t>(static_cast<double>(Random_Real(1)) * -static_cast<double>(n)) == 0 ? 1 : 0;
    return 0;
}

// Only the particles present when the pass starts are aged, so a type that spawns itself grows by
// one generation per step and is bounded by the limits.
ParticleRefusal Age(ParticleSystem& ps)
{
    ParticleRefusal refused;
    const size_t present = ps.particles.size();
    for (size_t i = 0; i < present; ++i) {
        Particle& p = ps.particles[i];
        const ParticleType& t = TypeOf(p);
        p.age += 1;
        const bool dies = p.age >= p.life;
        if (dies)
            p.alive = 0;
        const int32_t count = dies ? t.deathCount : t.stepCount;
        const int32_t type = dies ? t.deathType : t.stepType;
        const float x = p.x;
        const float y = p.y;
        const int64_t n = SpawnCount(count);
        if (n > 0)
            refused += ParticleSystem_Append(&ps, x, y, type, n);  // may move the array
    }
    RemoveDead(ps);
    return refused;
}

// Direction in [0, 360) and speed of a motion vector; the direction is kept when both are 0.
void ToPolar(float dx, float dy, Particle& p)
{
    float direction = p.direction;
    if (dx != 0.0f) {
        const float a = std::atan2(dy, dx) / kDegreesToRadians;
        direction = a <= 0.0f ? -a : 360.0f - a;
    } else if (dy > 0.0f) {
        direction = 270.0f;
    } else if (dy < 0.0f) {
        direction = 90.0f;
    }
    p.direction = direction - 360.0f * std::floor(direction / 360.0f);
    p.speed = std::sqrt(dx * dx + dy * dy);
}

void Attract(const ParticleAttractor& a, const Particle& p, float* vx, float* vy, float* ax, float* ay)
{
    const float dx = a.x - p.x;
    const float dy = a.y - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    if (dist > a.distance || dist == 0.0f || a.force == 0.0f || a.distance == 0.0f)
        return;
    float scale = 1.0f;
    if (a.kind == 1)
        scale = (a.distance - dist) / a.distance;
    else if (a.kind == 2)
        scale = ((a.distance - dist) / a.distance) * ((a.distance - dist) / a.distance);
    const float px = a.force * dx / dist * scale;
    const float py = a.force * dy / dist * scale;
    if (a.additive) {
        *vx += px;
        *vy += py;
    } else {
        *ax += px;
        *ay += py;
    }
}

void Move(ParticleSystem& ps)
{
    const bool withAttractors = !ps.attractors.empty();
    for (Particle& p : ps.particles) {
        const ParticleType& t = TypeOf(p);
        p.xPrevious = p.x;
        p.yPrevious = p.y;
        p.speed = std::max(p.speed + t.speed.increase, 0.0f);
        p.direction += t.direction.increase;
        p.orientation += t.orientation.increase;
        float ax = 0.0f;
        float ay = 0.0f;
        if (t.gravityAmount != 0.0f || withAttractors) {
            float vx = p.speed * std::cos(p.direction * kDegreesToRadians);
            float vy = -p.speed * std::sin(p.direction * kDegreesToRadians);
            if (t.gravityAmount != 0.0f) {
                vx += t.gravityAmount * std::cos(t.gravityDirection * kDegreesToRadians);
                vy -= t.gravityAmount * std::sin(t.gravityDirection * kDegreesToRadians);
            }
            for (const ParticleAttractor& a : ps.attractors) {
                if (a.inUse)
                    Attract(a, p, &vx, &vy, &ax, &ay);
            }
            ToPolar(vx, vy, p);
        }
        const float w1 = Particle_Triangle(static_cast<float>((p.age + 3 * p.wigglePhase) % 24) / 6.0f);
        const float w2 = Particle_Triangle(static_cast<float>((p.age + 4 * p.wigglePhase) % 20) / 5.0f);
        const float d = (p.direction + t.direction.wiggle * w1) * kDegreesToRadians;
        const float s = p.speed + t.speed.wiggle * w2;
        p.x += s * std::cos(d) + ax;
        p.y += -s * std::sin(d) + ay;
    }
}

template <typename Part> bool RegionEmpty(const Part& part)
{
    return !(part.xMin < part.xMax) || !(part.yMin < part.yMax);
}

template <typename Part> bool InRectangle(const Part& part, const Particle& p)
{
    return p.x >= part.xMin && p.x <= part.xMax && p.y >= part.yMin && p.y <= part.yMax;
}

// Whether a point of the region's rectangle lies inside the region's shape; `lineCounts` says
// whether a line region holds its whole rectangle (changers) or nothing (destroyers).
template <typename Part> bool InShape(const Part& part, const Particle& p, bool lineCounts)
{
    const float nx = 2.0f * (p.x - (part.xMin + part.xMax) / 2.0f) / (part.xMax - part.xMin);
    const float ny = 2.0f * (p.y - (part.yMin + part.yMax) / 2.0f) / (part.yMax - part.yMin);
    switch (part.shape) {
    case kRegionRectangle:
        return true;
    case kRegionEllipse:
        return nx * nx + ny * ny <= 1.0f;
    case kRegionDiamond:
        return std::fabs(nx) + std::fabs(ny) <= 1.0f;
    case kRegionLine:
        return lineCounts;
    default:
        return lineCounts;
    }
}

void Deflect(ParticleSystem& ps)
{
    for (const ParticleDeflector& d : ps.deflectors) {
        if (!d.inUse || RegionEmpty(d))
            continue;
        for (Particle& p : ps.particles) {
            if (!InRectangle(d, p))
                continue;
            if (d.kind == 1) {
                p.direction = 180.0f - p.direction;
                if (p.direction < 0.0f)
                    p.direction += 360.0f;
                p.x = p.xPrevious - (p.x - p.xPrevious);
            } else {
                p.direction = 360.0f - p.direction;
                p.y = p.yPrevious - (p.y - p.yPrevious);
            }
            p.speed = std::max(p.speed - d.friction, 0.0f);
        }
    }
}

void Change(ParticleSystem& ps)
{
    for (const ParticleChanger& c : ps.changers) {
        // A changer to a type that is not in use changes nothing.
        if (!c.inUse || RegionEmpty(c) || ParticleType_Get(c.toType) == nullptr)
            continue;
        for (Particle& p : ps.particles) {
            if (p.type != c.fromType || !InRectangle(c, p) || !InShape(c, p, true))
                continue;
            Particle made;
            Particle_Spawn(p.x, p.y, c.toType, &made);
            p.type = c.toType;
            if (c.kind == 0) {
                p = made;
            } else if (c.kind == 1) {
                p.colour = made.colour;
                p.alpha = made.alpha;
                p.size = made.size;
                p.frameOffset = made.frameOffset;
                p.orientation = made.orientation;
            } else {
                p.speed = made.speed;
                p.direction = made.direction;
            }
        }
    }
}

void DestroyInRegions(ParticleSystem& ps)
{
    for (const ParticleDestroyer& d : ps.destroyers) {
        if (!d.inUse || RegionEmpty(d))
            continue;
        for (Particle& p : ps.particles) {
            if (InRectangle(d, p) && InShape(d, p, false))
                p.alive = 0;
        }
    }
    RemoveDead(ps);
}

void UpdateLooks(ParticleSystem& ps)
{
    for (Particle& p : ps.particles) {
        const ParticleType& t = TypeOf(p);
        p.size = std::max(p.size + t.size.increase, 0.0f);
        Particle_ComputeColour(&p);
        if (p.life >= 1) {
            const float t2 = 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
            p.alpha =
                t2 < 1.0f ? (1.0f - t2) * t.alpha1 + t2 * t.alpha2 : (2.0f - t2) * t.alpha2 + (t2 - 1.0f) * t.alpha3;
        } else {
            p.alpha = t.alpha2;
        }
    }
}

}  // namespace

void ParticleSystem_Update(int32_t system)
{
    ParticleSystem* ps = ParticleSystem_Get(system);
    if (ps == nullptr)
        return;
    ParticleSystem_ReportRefused(system, Age(*ps));
    Move(*ps);
    if (!ps->deflectors.empty())
        Deflect(*ps);
    if (!ps->changers.empty())
        Change(*ps);
    if (!ps->destroyers.empty())
        DestroyInRegions(*ps);
    UpdateLooks(*ps);
    for (size_t i = 0; i < ps->emitters.size(); ++i) {
        const ParticleEmitter& e = ps->emitters[i];
        if (e.inUse && e.streamNumber != 0)
            ParticleEmitter_Burst(system, static_cast<int32_t>(i), e.streamType, e.streamNumber);
    }
}

void Particle_UpdateAll()
{
    ProfilerScope scope(kProfileCategory, kProfileParticles);
    for (int32_t id = 0; id < ParticleSystem_TableSize(); ++id) {
        const ParticleSystem* ps = ParticleSystem_Get(id);
        if (ps != nullptr && ps->automaticUpdate)
            ParticleSystem_Update(id);
    }
}
