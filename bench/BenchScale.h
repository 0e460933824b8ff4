// What the benchmarks share that show a cost per item flat from 1,000 to 100,000 items: the
// range they run over, with the fit to O(n), and the items counted per run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// Runs the benchmark at 1,000, 10,000 and 100,000 items and fits the times to O(n).
inline void Bench_OverItemCounts(benchmark::internal::Benchmark* bench)
{
    bench->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

// Counts n items per iteration, for the items per second and the fit.
inline void Bench_CountItems(benchmark::State& state, int64_t n)
{
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
