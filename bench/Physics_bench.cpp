// One 1/60 s frame of the physics particle solver with 10,000 water particles: a block of 100 by
// 100 particles of radius 0.5 m falling and spreading in a box of static walls, as a room of water
// steps it; on the bare solver, and in a world whose walls are static bodies.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Physics/Particle/Physics_ParticleSystem.h"
#ifdef CX_BENCH_BOX2D
#include <box2d/box2d.h>

#include "Physics/Physics_Object.h"
#include "Physics/Physics_World.h"
#endif

namespace {

constexpr int32_t kBlockSide = 100;
constexpr float kWaterBoxHalf = 60;  // metres; the block is 74.25 m wide

// The block of water, resting on nothing yet.
void FillWater(CParticleSystem& system)
{
    system.SetRadius(0.5f);
    const float stride = 0.75f;
    CParticleDef def;
    for (int32_t row = 0; row < kBlockSide; ++row) {
        for (int32_t column = 0; column < kBlockSide; ++column) {
            def.position = {(column - kBlockSide / 2) * stride, kWaterBoxHalf - 1 - (kBlockSide - row) * stride};
            system.CreateParticle(def);
        }
    }
}

void BM_PhysicsParticles_10k(benchmark::State& state)
{
    CParticleSystem system;
    FillWater(system);
    const std::vector<CParticleCollider> box = {
        ParticleCollider_Box(-kWaterBoxHalf, kWaterBoxHalf, kWaterBoxHalf, kWaterBoxHalf + 2),
        ParticleCollider_Box(-kWaterBoxHalf - 2, -kWaterBoxHalf, -kWaterBoxHalf, kWaterBoxHalf + 2),
        ParticleCollider_Box(kWaterBoxHalf, -kWaterBoxHalf, kWaterBoxHalf + 2, kWaterBoxHalf + 2)};
    for (auto _ : state) {
        system.Step(1.0f / 60, {0, 10}, box, nullptr);
        benchmark::DoNotOptimize(system.Position(0));
    }
    state.SetItemsProcessed(state.iterations() * system.Count());
}
BENCHMARK(BM_PhysicsParticles_10k)->Unit(benchmark::kMillisecond);

#ifdef CX_BENCH_BOX2D
// A static body of one shape at the origin, in the world as an instance's body would be.
std::unique_ptr<CPhysicsObject> StaticBody(CPhysicsWorld& world, const b2Shape& shape)
{
    b2BodyDef def;
    b2Body* body = world.Library()->CreateBody(&def);
    auto object = std::make_unique<CPhysicsObject>(&world, body, nullptr, -1, 0.0f, 0.0f);
    object->AddFixture(body->CreateFixture(&shape, 0), 1, 0xFFFFFFFF, 0);
    return object;
}

void BM_PhysicsWorldParticles_10k(benchmark::State& state)
{
    CPhysicsWorld world(0.1f, 60);
    FillWater(world.Particles());
    b2PolygonShape floor;
    floor.SetAsBox(kWaterBoxHalf, 1, b2Vec2(0, kWaterBoxHalf + 1), 0);
    b2EdgeShape left, right;
    left.SetTwoSided(b2Vec2(-kWaterBoxHalf, -kWaterBoxHalf), b2Vec2(-kWaterBoxHalf, kWaterBoxHalf));
    right.SetTwoSided(b2Vec2(kWaterBoxHalf, -kWaterBoxHalf), b2Vec2(kWaterBoxHalf, kWaterBoxHalf));
    // Declared after the world: the bodies go first.
    const std::unique_ptr<CPhysicsObject> walls[] = {StaticBody(world, floor), StaticBody(world, left),
                                                     StaticBody(world, right)};
    for (auto _ : state) {
        world.Step(60, false);
        benchmark::DoNotOptimize(world.Particles().Position(0));
    }
    state.SetItemsProcessed(state.iterations() * world.Particles().Count());
}
BENCHMARK(BM_PhysicsWorldParticles_10k)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
