// For the benchmarks that show a cost linear in a count: each iteration's work is timed by hand
// (the setup around it is not), and a run reports the ratio of its mean time to that of the same
// benchmark's smallest count run before it. A linear cost gives the ratio of the counts; a cost
// that walks a list per item gives about its square.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

class CBenchSizeRatio {
public:
    // `key` names the benchmark among those that use this; the count is state.range(0).
    CBenchSizeRatio(benchmark::State& state, std::string key) : m_state(state), m_key(std::move(key)) {}
    CBenchSizeRatio(const CBenchSizeRatio&) = delete;
    CBenchSizeRatio& operator=(const CBenchSizeRatio&) = delete;

    ~CBenchSizeRatio()
    {
        if (m_iterations == 0)
            return;
        const double mean = m_seconds / static_cast<double>(m_iterations);
        std::map<int64_t, double>& means = Means()[m_key];
        means[m_state.range(0)] = mean;
        const auto smallest = means.begin();
        if (smallest->first < m_state.range(0) && smallest->second > 0)
            m_state.counters["ratio to " + std::to_string(smallest->first)] = mean / smallest->second;
        m_state.SetItemsProcessed(static_cast<int64_t>(m_iterations) * m_state.range(0));
    }

    // Runs `work` as one iteration's timed part.
    template <typename Work> void Time(Work&& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        m_state.SetIterationTime(took.count());
        m_seconds += took.count();
        ++m_iterations;
    }

private:
    static std::map<std::string, std::map<int64_t, double>>& Means()
    {
        static std::map<std::string, std::map<int64_t, double>> means;
        return means;
    }

    benchmark::State& m_state;
    std::string m_key;
    double m_seconds = 0;
    uint64_t m_iterations = 0;
};

// The counts these benchmarks run at, with times taken by hand; the runs are long enough that
// the ratio of a busy machine's times stays near that of the work.
inline void Bench_OverNameCounts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(10000)->Arg(80000)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
}
