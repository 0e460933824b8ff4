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

// d_array2d's array work without the machine: a 1000 x 1000 array filled row by row one element at a
// time, every element read back and summed, then the array freed.
void BM_Value_ArrayFillSumFree2D(benchmark::State& state)
{
    constexpr int32_t kSide = 1000;
    for (auto _ : state) {
        ScriptValue array = ScriptValue::Undefined();
        for (int32_t i = 0; i < kSide; ++i) {
            for (int32_t j = 0; j < kSide; ++j) {
                const ScriptValue value = ScriptValue::Real(i + j);
                ScriptValue::SetElement(&array, &value, i * ARRAY_ROW_STRIDE + j);
            }
        }
        double sum = 0;
        ScriptValue element = ScriptValue::Undefined();
        for (int32_t i = 0; i < kSide; ++i) {
            for (int32_t j = 0; j < kSide; ++j) {
                ScriptValue::GetElement(&element, &array, i * ARRAY_ROW_STRIDE + j);
                sum += element.real;
            }
        }
        benchmark::DoNotOptimize(sum);
        ScriptValue::Free(&array);
    }
}
BENCHMARK(BM_Value_ArrayFillSumFree2D)->Unit(benchmark::kMillisecond);

// e_map's setup without the machine: 200,000 texts stored one after another in one row (a block that
// grows well past the size the allocator remaps), then the array freed.
void BM_Value_ArrayTextRowFillFree(benchmark::State& state)
{
    constexpr int32_t kLength = 200000;
    for (auto _ : state) {
        ScriptValue array = ScriptValue::Undefined();
        for (int32_t i = 0; i < kLength; ++i) {
            ScriptValue text = ScriptValue::String("k123456");
            ScriptValue::SetElement(&array, &text, i);
            ScriptValue::Free(&text);
        }
        benchmark::DoNotOptimize(array.array);
        ScriptValue::Free(&array);
    }
}
BENCHMARK(BM_Value_ArrayTextRowFillFree)->Unit(benchmark::kMillisecond);

}  // namespace
