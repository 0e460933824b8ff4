// Worlds for the particle solver's tests: a floor and the walls of a box as colliders, blocks of
// particles at radius 0.5 m, and a run of 1/60 s steps under gravity (0, 10), y growing downwards.
#pragma once

#include "Physics/Particle/Physics_ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace PhysicsParticleTest {

constexpr float kStep = 1.0f / 60;
constexpr CParticleVec kGravity{0, 10};
constexpr float kFloorTop = 10;

// A static axis-aligned box collider.
inline CParticleCollider Box(float left, float top, float right, float bottom)
{
    return ParticleCollider_Box(left, top, right, bottom);
}

// A wide floor whose top is at kFloorTop.
inline std::vector<CParticleCollider> Floor()
{
    return {Box(-100, kFloorTop, 100, kFloorTop + 5)};
}

// A group of the given flags filling a box of half extents (hw, hh) centred at (x, y).
inline int32_t Block(CParticleSystem& system, float x, float y, float hw, float hh, uint32_t flags = kParticleWater,
                     uint32_t groupFlags = 0)
{
    CParticleGroupDef def;
    def.flags = flags;
    def.groupFlags = groupFlags;
    def.position = {x, y};
    def.shape = ParticleShape_Box(hw, hh);
    return system.CreateGroup(def);
}

inline void StepFrames(CParticleSystem& system, int32_t steps, const std::vector<CParticleCollider>& colliders,
                       std::vector<CParticleImpulse>* impulses = nullptr)
{
    for (int32_t i = 0; i < steps; ++i)
        system.Step(kStep, kGravity, colliders, impulses);
}

// The leftmost and rightmost x and the lowest point (largest y) of particles first to end - 1.
struct Extent {
    float left = 1e30f;
    float right = -1e30f;
    float bottom = -1e30f;
    float Width() const { return right - left; }
};
inline Extent Measure(const CParticleSystem& system, int32_t first, int32_t end)
{
    Extent e;
    for (int32_t i = first; i < end; ++i) {
        const CParticleVec p = system.Position(i);
        e.left = std::min(e.left, p.x);
        e.right = std::max(e.right, p.x);
        e.bottom = std::max(e.bottom, p.y);
    }
    return e;
}

// A system of radius 0.5 m.
inline CParticleSystem HalfMetre()
{
    CParticleSystem system;
    EXPECT_EQ(system.SetRadius(0.5f), EParticleResult::Ok);
    return system;
}

}  // namespace PhysicsParticleTest
