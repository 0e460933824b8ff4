// Making a room's bodies: 1,000 to 20,000 instances each given a body of one circle fixture by
// binding, as a room of many physics instances starts. The time per body (items per second) stays
// flat when a bind touches only what it changes.
#include <benchmark/benchmark.h>

#ifdef CX_BENCH_BOX2D
#include <memory>
#include <vector>

#include "Object/Instance_Main.h"
#include "Physics/Physics_Fixture.h"
#include "Physics/Physics_World.h"

namespace {

void BM_PhysicsBodiesBind(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    CPhysicsFixture circle(1);
    circle.SetCircleShape(0.4f);
    circle.SetDensity(0);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<CGameInstance>> instances;
        instances.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            instances.push_back(std::make_unique<CGameInstance>(static_cast<float>(i % 200) * 10,
                                                                static_cast<float>(i / 200) * 10,
                                                                INSTANCE_ID_FIRST + i, -1, false));
        auto world = std::make_unique<CPhysicsWorld>(0.1f, 60);
        state.ResumeTiming();
        for (const std::unique_ptr<CGameInstance>& instance : instances)
            benchmark::DoNotOptimize(world->BindFixture(circle, instance.get(), 0, 0));
        state.PauseTiming();
        // The world goes before the instances, as a room's does.
        world.reset();
        instances.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsBodiesBind)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
