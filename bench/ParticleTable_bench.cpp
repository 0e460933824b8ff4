// Making particle systems and types, 1,000 to 100,000 of each: the cost per system and type should
// stay flat as the tables fill, also when half of them are destroyed in a scattered order and made
// again (each new one taking the lowest id freed).
#include "BenchScale.h"

#include <cstdint>

#include "Particle/Particle_Main.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// The tables emptied, untimed.
void EmptyTables(benchmark::State& state)
{
    state.PauseTiming();
    Particle_Shutdown();
    state.ResumeTiming();
}

void BM_Particle_CreateSystemsAndTypes(benchmark::State& state)
{
    const int64_t n = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) {
            benchmark::DoNotOptimize(ParticleSystem_Create());
            benchmark::DoNotOptimize(ParticleType_Create());
        }
        EmptyTables(state);
    }
    Bench_CountItems(state, n);
}
BENCHMARK(BM_Particle_CreateSystemsAndTypes)->Apply(Bench_OverItemCounts);

// n systems and types made, then half of them destroyed (every fourth id, odd ones from the top
// down, then even ones from the bottom up) and as many made again.
void BM_Particle_RecreateFreedSystemsAndTypes(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < n; ++i) {
            ParticleSystem_Create();
            ParticleType_Create();
        }
        state.ResumeTiming();
        for (int32_t id = (n - 1) | 1; id > 0; id -= 4) {
            ParticleSystem_Destroy(id);
            ParticleType_Destroy(id);
        }
        for (int32_t id = 0; id < n; id += 4) {
            ParticleSystem_Destroy(id);
            ParticleType_Destroy(id);
        }
        for (int32_t i = 0; i < n / 2; ++i) {
            benchmark::DoNotOptimize(ParticleSystem_Create());
            benchmark::DoNotOptimize(ParticleType_Create());
        }
        EmptyTables(state);
    }
    Bench_CountItems(state, n);
}
BENCHMARK(BM_Particle_RecreateFreedSystemsAndTypes)->Apply(Bench_OverItemCounts);

}  // namespace
