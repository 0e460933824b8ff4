// ds_map inserts and lookups of 1000 real keys and 1000 string keys in a default map (4096
// buckets), as scripts fill and read maps.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Support/Support_DSMap.h"

namespace {

constexpr int kEntries = 1000;

// The keys of one run, made once: the benchmark measures the map, not the key making.
class CKeys {
public:
    explicit CKeys(bool strings)
    {
        m_keys.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            const std::string text = "key_" + std::to_string(i * 37);
            m_keys.push_back(strings ? ScriptValue::String(text.c_str()) : ScriptValue::Real(i * 1.5));
        }
    }
    ~CKeys()
    {
        for (ScriptValue& key : m_keys)
            ScriptValue::Free(&key);
    }
    CKeys(const CKeys&) = delete;
    CKeys& operator=(const CKeys&) = delete;

    const std::vector<ScriptValue>& Get() const { return m_keys; }

private:
    std::vector<ScriptValue> m_keys;
};

void Insert(benchmark::State& state, bool strings)
{
    const CKeys keys(strings);
    const ScriptValue value = ScriptValue::Real(1);
    for (auto _ : state) {
        CDS_Map map;
        for (const ScriptValue& key : keys.Get())
            map.Add(&key, &value);
        benchmark::DoNotOptimize(map.Size());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void Find(benchmark::State& state, bool strings)
{
    const CKeys keys(strings);
    const ScriptValue value = ScriptValue::Real(1);
    CDS_Map map;
    for (const ScriptValue& key : keys.Get())
        map.Add(&key, &value);
    for (auto _ : state) {
        for (const ScriptValue& key : keys.Get())
            benchmark::DoNotOptimize(map.Find(&key));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_DSMap_InsertReal(benchmark::State& state)
{
    Insert(state, false);
}
BENCHMARK(BM_DSMap_InsertReal);

void BM_DSMap_InsertString(benchmark::State& state)
{
    Insert(state, true);
}
BENCHMARK(BM_DSMap_InsertString);

void BM_DSMap_FindReal(benchmark::State& state)
{
    Find(state, false);
}
BENCHMARK(BM_DSMap_FindReal);

void BM_DSMap_FindString(benchmark::State& state)
{
    Find(state, true);
}
BENCHMARK(BM_DSMap_FindString);

}  // namespace
