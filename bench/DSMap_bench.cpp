// ds_map inserts and lookups of 1000 real keys and 1000 string keys in a default map (4096
// buckets), as scripts fill and read maps; and of 200,000 short string keys, where the map's
// memory (its index, records and their first touch) dominates. Also empty maps made and
// destroyed by the thousand, as ds_map_create and ds_map_destroy make them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/Support_DSMap.h"

namespace {

constexpr int kEntries = 1000;
constexpr int kLargeEntries = 200000;

// The keys of one run, made once: the benchmark measures the map, not the key making.
class CKeys {
public:
    CKeys(bool strings, int count, const char* prefix)
    {
        m_keys.reserve(count);
        for (int i = 0; i < count; ++i) {
            const std::string text = prefix + std::to_string(strings && count == kEntries ? i * 37 : i);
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

void Insert(benchmark::State& state, bool strings, int count = kEntries, const char* prefix = "key_")
{
    const CKeys keys(strings, count, prefix);
    const ScriptValue value = ScriptValue::Real(1);
    for (auto _ : state) {
        CDS_Map map;
        for (const ScriptValue& key : keys.Get())
            map.Add(&key, &value);
        benchmark::DoNotOptimize(map.Size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void Find(benchmark::State& state, bool strings, int count = kEntries, const char* prefix = "key_")
{
    const CKeys keys(strings, count, prefix);
    const ScriptValue value = ScriptValue::Real(1);
    CDS_Map map;
    for (const ScriptValue& key : keys.Get())
        map.Add(&key, &value);
    for (auto _ : state) {
        for (const ScriptValue& key : keys.Get())
            benchmark::DoNotOptimize(map.Find(&key));
    }
    state.SetItemsProcessed(state.iterations() * count);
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

void BM_DSMap_InsertStringLarge(benchmark::State& state)
{
    Insert(state, true, kLargeEntries, "k");
}
BENCHMARK(BM_DSMap_InsertStringLarge)->Unit(benchmark::kMillisecond);

void BM_DSMap_FindStringLarge(benchmark::State& state)
{
    Find(state, true, kLargeEntries, "k");
}
BENCHMARK(BM_DSMap_FindStringLarge)->Unit(benchmark::kMillisecond);

// `count` empty maps made through the map table, then destroyed: the time per map stays flat from
// a thousand maps to a hundred thousand. bytes_per_map counts the memory manager's blocks of a
// map and its own record while all of them live.
void BM_DSMap_EmptyMaps(benchmark::State& state)
{
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<int32_t> ids(count);
    int64_t bytes = 0;
    for (auto _ : state) {
        const int64_t before = MemoryManager::TotalUsed();
        for (int32_t& id : ids)
            id = DS_MapRegister(new CDS_Map());
        bytes = MemoryManager::TotalUsed() - before;
        for (const int32_t id : ids)
            DS_MapDestroy(id);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
    state.counters["bytes_per_map"] =
        static_cast<double>(bytes) / static_cast<double>(count) + static_cast<double>(sizeof(CDS_Map));
}
BENCHMARK(BM_DSMap_EmptyMaps)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
