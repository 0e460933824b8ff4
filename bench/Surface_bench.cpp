// Surfaces created and then freed all at once, 1,000 to 100,000 of them, through the runner's
// surface module and through the natively built game's surface table. The time of one phase is
// measured (the others run untimed): Create makes the surfaces; FreeEach frees them one by one in
// the order they were made, as a loop of surface_free does; FreeAll frees them in one call, as the
// engine does at game end and restart (display resets and shutdown for the surface table). Linear
// work shows as the same items/s at every count. The surfaces are 8 x 8: what is measured is the
// bookkeeping and the driver's work for each, not pixels.
#include "BenchDevice.h"
#include "Graphics/Graphics_Surface.h"
#include "Graphics/Graphics_SurfaceTable.h"

#include <functional>

namespace {

constexpr int32_t kSide = 8;

enum class Phase { Create, FreeEach, FreeAll };

struct SurfaceOps {
    std::function<int32_t()> create;
    std::function<void(int32_t)> freeOne;
    std::function<void()> freeAll;
};

const SurfaceOps kRunner{[] { return GR_Surface_Create(kSide, kSide, -1); }, [](int32_t id) { GR_Surface_Free(id, false); },
                         [] { GR_Surface_FreeGameSurfaces(); }};
const SurfaceOps kCompiled{[] { return SurfaceTable_Create(kSide, kSide); }, [](int32_t id) { SurfaceTable_Free(id); },
                           [] { SurfaceTable_FreeAll(); }};

// Runs `work`, timed only when `timed`.
template <class Work> void Run(benchmark::State& state, bool timed, Work&& work)
{
    if (!timed)
        state.PauseTiming();
    work();
    if (!timed)
        state.ResumeTiming();
}

void BM_Surfaces(benchmark::State& state, const SurfaceOps* ops, Phase timed)
{
    const CBenchDevice device(state, 64);
    if (!device.Ready())
        return;
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<int32_t> ids(count);
    // An untimed round first: the driver's heap has grown to its size, so every round measures the
    // same work rather than the first one's page faults.
    for (int32_t& id : ids)
        id = ops->create();
    ops->freeAll();
    for (auto _ : state) {
        Run(state, timed == Phase::Create, [&] {
            for (int32_t& id : ids)
                id = ops->create();
        });
        if (timed == Phase::FreeEach) {
            for (const int32_t id : ids)
                ops->freeOne(id);
        } else {
            Run(state, timed == Phase::FreeAll, [&] { ops->freeAll(); });
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Counts(benchmark::internal::Benchmark* b)
{
    for (const int64_t count : {1000, 3000, 10000, 30000, 100000})
        b->Arg(count);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Surfaces, Runner_Create, &kRunner, Phase::Create)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Surfaces, Runner_FreeEach, &kRunner, Phase::FreeEach)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Surfaces, Runner_FreeAll, &kRunner, Phase::FreeAll)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Surfaces, Compiled_Create, &kCompiled, Phase::Create)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Surfaces, Compiled_FreeEach, &kCompiled, Phase::FreeEach)->Apply(Counts);
BENCHMARK_CAPTURE(BM_Surfaces, Compiled_FreeAll, &kCompiled, Phase::FreeAll)->Apply(Counts);

}  // namespace
