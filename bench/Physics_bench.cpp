// One 1/60 s frame of the physics particle solver with 10,000 water particles: a block of 100 by
// 100 particles of radius 0.5 m falling and spreading in a box of static walls, as a room of water
// steps it.
#include <benchmark/benchmark.h>

#include <vector>

#include "Physics/Particle/Physics_ParticleSystem.h"

namespace {

constexpr int32_t kBlockSide = 100;
constexpr float kWaterBoxHalf = 60;  // metres; the block is 74.25 m wide

void BM_PhysicsParticles_10k(benchmark::State& state)
{
    CParticleSystem system;
    system.SetRadius(0.5f);
    const float stride = 0.75f;
    CParticleDef def;
    for (int32_t row = 0; row < kBlockSide; ++row) {
        for (int32_t column = 0; column < kBlockSide; ++column) {
            def.position = {(column - kBlockSide / 2) * stride, kWaterBoxHalf - 1 - (kBlockSide - row) * stride};
            system.CreateParticle(def);
        }
    }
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

}  // namespace
