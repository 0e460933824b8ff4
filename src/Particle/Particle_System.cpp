// The particle system table: creation with the lowest free id, clearing, the system settings and
// the creation of particles at a point.
#include "Base/Base_Console.h"
#include "Particle/Particle_Main.h"
#include "Particle/Particle_Records.h"
#include "Particle/Particle_Spawn.h"
#include "Support/Support_FreeSlots.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Each system lives in a block of its own, so that its address holds while the table grows.
std::vector<std::unique_ptr<ParticleSystem>> s_systems;
// Describes the slots of s_systems, so the two must change together: a destroyed system is given
// back here, and both are emptied at once.
CLowestFreeSlots s_freeSystems;

// Replaces particles, parts and settings with defaults but keeps inUse, so that the id stays valid
// for a plain clear; Destroy resets the flag itself.
void ClearSystem(ParticleSystem& system)
{
    const uint8_t inUse = system.inUse;
    system = ParticleSystem{};
    system.inUse = inUse;
}

// The system a creation goes to; the two messages of a bad id.
ParticleSystem* CreationTarget(int32_t system, int32_t type)
{
    // The system is tested first, so a call with both ids bad prints only the first message.
    ParticleSystem* ps = ParticleSystem_Get(system);
    if (ps == nullptr) {
        DebugConsole.Output("part_particles_create :: particle system does not exist!\n");
        return nullptr;
    }
    if (ParticleType_Get(type) == nullptr) {
        DebugConsole.Output("part_particles_create :: particle type does not exist!\n");
        return nullptr;
    }
    return ps;
}

}  // namespace

// Destroyed systems keep their block in the table, so the flag is tested as well as the range. The
// pointer stays good until ParticleSystem_DestroyAll frees the blocks.
ParticleSystem* ParticleSystem_Get(int32_t system)
{
    if (system < 0 || static_cast<size_t>(system) >= s_systems.size() || s_systems[system]->inUse != 1)
        return nullptr;
    return s_systems[system].get();
}

// An upper bound for walking the ids. It does not shrink when a single system is destroyed.
int32_t ParticleSystem_TableSize()
{
    return static_cast<int32_t>(s_systems.size());
}

int32_t ParticleSystem_Create()
{
    const size_t slot =
        s_freeSystems.Take(s_systems.size(), [](size_t at) { return s_systems[at]->inUse != 1; });
    // A slot equal to the table size means that none was free. With systems 0 to 2 and 1
    // destroyed, the next creations answer 1 and then 3.
    if (slot == s_systems.size())
        s_systems.push_back(std::make_unique<ParticleSystem>());
    *s_systems[slot] = ParticleSystem{};
    s_systems[slot]->inUse = 1;
    return static_cast<int32_t>(slot);
}

// Clearing drops the particles and parts now, though the block itself stays for reuse. A second
// call finds no system in use, so the slot is given back only once.
void ParticleSystem_Destroy(int32_t system)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system)) {
        ClearSystem(*ps);
        ps->inUse = 0;
        s_freeSystems.GiveBack(static_cast<size_t>(system));
    }
}

bool ParticleSystem_Exists(int32_t system)
{
    return ParticleSystem_Get(system) != nullptr;
}

// The settings go back to defaults too, such as depth 0 and position (0, 0), not just the
// contents.
void ParticleSystem_Clear(int32_t system)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system))
        ClearSystem(*ps);
}

void ParticleSystem_DestroyAll()
{
    // Swapping with an empty vector frees the table's own memory as well, which clear() need not
    // do.
    std::vector<std::unique_ptr<ParticleSystem>>().swap(s_systems);
    s_freeSystems.Clear();
}

void ParticleSystem_SetDrawOrder(int32_t system, bool oldToNew)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system))
        ps->oldToNew = oldToNew ? 1 : 0;
}

void ParticleSystem_SetDepth(int32_t system, float depth)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system))
        ps->depth = depth;
}

// Moves the system only; the coordinates stored in its particles are not rewritten.
void ParticleSystem_SetPosition(int32_t system, float x, float y)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system)) {
        ps->x = x;
        ps->y = y;
    }
}

void ParticleSystem_SetAutoUpdate(int32_t system, bool on)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system))
        ps->automaticUpdate = on ? 1 : 0;
}

void ParticleSystem_SetAutoDraw(int32_t system, bool on)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system))
        ps->automaticDraw = on ? 1 : 0;
}

// Prints nothing for a count of zero, so callers can pass each result on without testing it.
void ParticleSystem_ReportRefused(int32_t system, const ParticleRefusal& refused)
{
    if (refused.bySystem > 0)
        DebugConsole.Output("part_particles_create :: particle system %d is full, %lld particles not made\n", system,
                            static_cast<long long>(refused.bySystem));
    if (refused.byTotal > 0)
        DebugConsole.Output("part_particles_create :: all particle systems are full (%d particles together), %lld "
                            "particles not made\n",
                            kParticleTotalLimit, static_cast<long long>(refused.byTotal));
}

// With 99990 particles in the system, 100000 in all and n = 25, the rooms are 10 and 150000: 10
// are made and 15 refused by the system. Equal rooms also count against the system, and a negative
// n makes and refuses nothing.
ParticleRefusal ParticleSystem_Fit(const ParticleSystem& system, int64_t n, int64_t* made)
{
    // Held at 0 or more because std::clamp needs an upper bound not below its lower one.
    const int64_t systemRoom = std::max<int64_t>(0, kParticleSystemLimit - static_cast<int64_t>(system.particles.size()));
    const int64_t totalRoom = std::max<int64_t>(0, kParticleTotalLimit - CParticleList::LiveTotal());
    *made = std::clamp<int64_t>(n, 0, std::min(systemRoom, totalRoom));
    ParticleRefusal refused;
    (totalRoom < systemRoom ? refused.byTotal : refused.bySystem) = std::max<int64_t>(0, n - *made);
    return refused;
}

ParticleRefusal ParticleSystem_Append(ParticleSystem* system, float x, float y, int32_t type, int64_t n)
{
    if (system == nullptr || n <= 0 || ParticleType_Get(type) == nullptr)
        return {};
    CParticleList& particles = system->particles;
    int64_t made = 0;
    const ParticleRefusal refused = ParticleSystem_Fit(*system, n, &made);
    const size_t needed = particles.size() + static_cast<size_t>(made);
    if (needed > particles.capacity()) {
        // Whole steps of 100 slots, at least half again as many when the array is large already,
        // never past the limit.
        const size_t wanted = std::max(needed, particles.capacity() + particles.capacity() / 2);
        // Rounds up to whole steps. At capacity 100, one more particle wants 150 slots and gets
        // 200; at 1000 it gets 1500. The cap cannot cut below what is needed, as Fit has already
        // kept that within the limit.
        const size_t steps = (wanted + kParticleGrowStep - 1) / kParticleGrowStep;
        particles.Reserve(std::min<size_t>(steps * kParticleGrowStep, kParticleSystemLimit));
    }
    for (int64_t i = 0; i < made; ++i)
        Particle_Spawn(x, y, type, &particles.Append());
    return refused;
}

void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t n)
{
    if (ParticleSystem* ps = CreationTarget(system, type))
        ParticleSystem_ReportRefused(system, ParticleSystem_Append(ps, x, y, type, n));
}

void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t n)
{
    ParticleSystem* ps = CreationTarget(system, type);
    if (ps == nullptr || n <= 0)
        return;
    // New particles go to the end, so those from this index on are the ones just made, even if
    // only some fitted. The given colour replaces the spawned one; in colour modes 1 and 2
    // Particle_ComputeColour mixes it anew from the type once the age is above 0.
    const size_t first = ps->particles.size();
    ParticleSystem_ReportRefused(system, ParticleSystem_Append(ps, x, y, type, n));
    for (size_t i = first; i < ps->particles.size(); ++i)
        ps->particles[i].colour = colour;
}

// Parts and settings stay, unlike ParticleSystem_Clear.
void ParticleSystem_ClearParticles(int32_t system)
{
    if (ParticleSystem* ps = ParticleSystem_Get(system))
        ps->particles.Release();
}

// Answers 0 for a missing system as well as for an empty one.
int32_t ParticleSystem_ParticleCount(int32_t system)
{
    const ParticleSystem* ps = ParticleSystem_Get(system);
    return ps != nullptr ? static_cast<int32_t>(ps->particles.size()) : 0;
}
