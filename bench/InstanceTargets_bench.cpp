// The cost of a with block's visit and of instance_number over an object of 11 instances in a pass
// that activated one of them, while the room holds many other instances deactivated since an earlier
// pass. Both look at the instances whose activation changed in the pass, not at the whole
// deactivated list: the time per call should not grow from 1,000 to 100,000 deactivated instances.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchInstanceWorld.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Instance_World.h"
#include "Object/Object_Main.h"
#include "Run/Run_Commands.h"

namespace {

class CDeactivatedCrowd : public CBenchInstanceWorld {
public:
    explicit CDeactivatedCrowd(int32_t deactivated)
    {
        m_counted = Object_Add();
        const int32_t crowd = Object_Add();
        for (int32_t i = 0; i < 10; ++i)
            Room().AddInstance(0, 0, m_counted);
        CGameInstance* woken = Room().AddInstance(0, 0, m_counted);
        for (int32_t i = 0; i < deactivated; ++i)
            Deactivate(Room().AddInstance(0, 0, crowd));
        Deactivate(woken);
        Instance_ApplyDeferredChanges();
        // Active again in the pass being measured: still on the deactivated list.
        woken->SetDeactivated(0);
        Instance_AddActivationChange(woken);
    }

    int32_t Counted() const { return m_counted; }

private:
    static void Deactivate(CGameInstance* instance)
    {
        instance->SetDeactivated(1);
        Instance_AddActivationChange(instance);
    }

    int32_t m_counted = -1;
};

bool CountVisit(CGameInstance*, void* user)
{
    ++*static_cast<int32_t*>(user);
    return true;
}

void BM_InstanceTargets_WithVisit(benchmark::State& state)
{
    CDeactivatedCrowd crowd(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        int32_t visited = 0;
        World_ForEachTarget(crowd.Counted(), WORLD_LISTS_WITH, CountVisit, &visited);
        benchmark::DoNotOptimize(visited);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstanceTargets_WithVisit)->Arg(1000)->Arg(100000);

void BM_InstanceTargets_Number(benchmark::State& state)
{
    CDeactivatedCrowd crowd(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Run_InstanceNumber(crowd.Counted()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstanceTargets_Number)->Arg(1000)->Arg(100000);

}  // namespace
