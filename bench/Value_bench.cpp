// The value copy and release paths that every store goes through.
#include <benchmark/benchmark.h>

#include "Value/Code_Value.h"

namespace {

// Repeated stores of texts into a string slot reuse its block when it is large enough.
void BM_Value_StringCopyIntoString(benchmark::State& state)
{
    ScriptValue shortText = ScriptValue::String("short text");
    ScriptValue longText = ScriptValue::String("a somewhat longer text that still fits");
    ScriptValue slot = ScriptValue::String("a somewhat longer text that still fits");
    bool flip = false;
    for (auto _ : state) {
        ScriptValue::Copy(&slot, flip ? &longText : &shortText);
        benchmark::DoNotOptimize(slot.text);
        flip = !flip;
    }
    ScriptValue::Free(&slot);
    ScriptValue::Free(&shortText);
    ScriptValue::Free(&longText);
}
BENCHMARK(BM_Value_StringCopyIntoString);

void BM_Value_RealSet(benchmark::State& state)
{
    ScriptValue slot = ScriptValue::Real(0);
    double x = 0;
    for (auto _ : state) {
        const ScriptValue value = ScriptValue::Real(x);
        ScriptValue::Set(&slot, &value);
        benchmark::DoNotOptimize(slot.real);
        x += 1;
    }
}
BENCHMARK(BM_Value_RealSet);

// A copy shares the record and its release drops the reference again.
void BM_Value_ArrayShareFree(benchmark::State& state)
{
    ScriptValue array = ScriptValue::Undefined();
    for (int32_t i = 0; i < 100; ++i) {
        const ScriptValue value = ScriptValue::Real(i);
        ScriptValue::SetElement(&array, &value, i);
    }
    ScriptValue copy = ScriptValue::Undefined();
    for (auto _ : state) {
        ScriptValue::Set(&copy, &array);
        benchmark::DoNotOptimize(copy.array);
        ScriptValue::Free(&copy);
    }
    ScriptValue::Free(&array);
}
BENCHMARK(BM_Value_ArrayShareFree);

}  // namespace
