// The cost of 2,000 counts (instance_number of a child object and of its parent, 1,000 each) in a
// room of 200 and of 20,000 instances of the child: in a plain step, and in the step that activated
// them all again after a pause (instance_deactivate_all, then instance_activate_all). A count that
// is kept costs the same at both sizes; one that walks the instances grows a hundredfold.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchInstanceWorld.h"
#include "Function/Function_Game.h"
#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"

namespace {

class CCountedCrowd : public CBenchInstanceWorld {
public:
    CCountedCrowd(int32_t size, bool activatedInTheStep)
    {
        m_parent = Object_Add();
        m_child = Object_Add();
        Object_FindByIndex(m_child)->parentIndex = m_parent;
        for (int32_t i = 0; i < size; ++i)
            Room().AddInstance(static_cast<float>(i % 640), static_cast<float>(i / 640), m_child);
        if (activatedInTheStep) {
            // The pause, applied after its pass; then the resume, whose pass the counts run in.
            ScriptValue result = ScriptValue::Real(0);
            ScriptValue notMe = ScriptValue::Real(0);
            F_InstanceDeactivateAll(&result, nullptr, nullptr, 1, &notMe);
            Instance_ApplyDeferredChanges();
            F_InstanceActivateAll(&result, nullptr, nullptr, 0, nullptr);
        }
    }

    int32_t Child() const { return m_child; }
    int32_t Parent() const { return m_parent; }

private:
    int32_t m_parent = -1;
    int32_t m_child = -1;
};

void CountTwoThousandTimes(benchmark::State& state, bool activatedInTheStep)
{
    const int32_t size = static_cast<int32_t>(state.range(0));
    CCountedCrowd crowd(size, activatedInTheStep);
    for (auto _ : state) {
        int64_t total = 0;
        for (int32_t i = 0; i < 1000; ++i) {
            total += Game_InstanceNumber(nullptr, nullptr, crowd.Child());
            total += Game_InstanceNumber(nullptr, nullptr, crowd.Parent());
        }
        benchmark::DoNotOptimize(total);
        // What a child and its parent count together: twice the crowd when both are right.
        state.counters["counted"] = static_cast<double>(total / 1000);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_InstanceCounts_PlainStep(benchmark::State& state)
{
    CountTwoThousandTimes(state, false);
}
BENCHMARK(BM_InstanceCounts_PlainStep)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_InstanceCounts_StepOfAnActivation(benchmark::State& state)
{
    CountTwoThousandTimes(state, true);
}
BENCHMARK(BM_InstanceCounts_StepOfAnActivation)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
