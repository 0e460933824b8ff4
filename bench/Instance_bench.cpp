// The cost of making and unmaking many things at once: instances created, destroyed (they stay in
// the room's list until the step's purge) and created again in one event, and data-structure ids
// taken, freed in part and taken again; and instances made after the ids came round past the last
// one, when live instances hold the first ids. Items per second should not fall as the count grows
// from 1,000 to 100,000.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "BenchInstanceWorld.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Run/Run_Commands.h"
#include "Function/Function_DataInterface.h"
#include "Support/Support_DSList.h"

namespace {

// One object in a world of its own.
class CInstanceWorld : public CBenchInstanceWorld {
public:
    int32_t Object() const { return m_object; }

private:
    int32_t m_object = Object_Add();
};

// One round: `count` instances created, all destroyed, `count` created again and looked up.
void CreateDestroyCreate(int32_t count, std::vector<CGameInstance*>& made)
{
    CInstanceWorld world;
    for (int32_t i = 0; i < count; ++i)
        made[static_cast<size_t>(i)] = Run_CreateInstance(world.Object(), static_cast<float>(i % 640), 0);
    for (CGameInstance* instance : made)
        Run_DestroyInstance(instance);
    for (int32_t i = 0; i < count; ++i)
        benchmark::DoNotOptimize(Instance_FindById(Run_CreateInstance(world.Object(), 0, 0)->i_id));
}

void BM_Instance_CreateDestroyCreate(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    std::vector<CGameInstance*> made(static_cast<size_t>(count));
    // An untimed round first: the heap has grown to its size, so every round measures the same
    // work rather than the first one's page faults.
    CreateDestroyCreate(count, made);
    for (auto _ : state)
        CreateDestroyCreate(count, made);
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_Instance_CreateDestroyCreate)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// One round: `count` instances holding the first ids, then `count` more made after the last id:
// they pass over the held ids once in all, not once each.
void CreatePastTheLastId(int32_t count)
{
    CInstanceWorld world;
    for (int32_t i = 0; i < count; ++i)
        Run_CreateInstance(world.Object(), 0, 0);
    Instance_SetLastId(INT32_MAX);
    for (int32_t i = 0; i < count; ++i)
        benchmark::DoNotOptimize(Run_CreateInstance(world.Object(), 0, 0)->i_id);
}

void BM_Instance_CreatePastTheLastId(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    CreatePastTheLastId(count);
    for (auto _ : state)
        CreatePastTheLastId(count);
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_Instance_CreatePastTheLastId)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_DsList_CreateFreeCreate(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        for (int32_t i = 0; i < count; ++i)
            benchmark::DoNotOptimize(Ds_PoolAdd(Ds_ListTable(), new CDS_List()));
        for (int32_t id = 0; id < count; id += 2)
            Ds_PoolDestroy(Ds_ListTable(), id);
        for (int32_t i = 0; i < count / 2; ++i)
            benchmark::DoNotOptimize(Ds_PoolAdd(Ds_ListTable(), new CDS_List()));
        state.PauseTiming();
        Ds_DestroyAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (count + count / 2));
}
BENCHMARK(BM_DsList_CreateFreeCreate)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
