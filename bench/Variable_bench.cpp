// Variable-list lookups and stores as the interpreters make them: by id in a list of about 50
// variables.
#include <benchmark/benchmark.h>

#include "Variable/Variable_Main.h"

namespace {

constexpr int32_t kVariables = 50;
constexpr int32_t kFirstId = 100000;

void FillList(CVariableList& list)
{
    for (int32_t i = 0; i < kVariables; ++i) {
        const ScriptValue value = ScriptValue::Real(i);
        list.SetVar(kFirstId + i * 7, -1, &value);
    }
}

void BM_VariableList_GetVar(benchmark::State& state)
{
    CVariableList list;
    FillList(list);
    int32_t i = 0;
    for (auto _ : state) {
        ScriptValue out;
        const bool ok = list.GetVar(kFirstId + i * 7, -1, &out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.real);
        i = i + 1 == kVariables ? 0 : i + 1;
    }
}
BENCHMARK(BM_VariableList_GetVar);

void BM_VariableList_SetVarReal(benchmark::State& state)
{
    CVariableList list;
    FillList(list);
    int32_t i = 0;
    double v = 0;
    for (auto _ : state) {
        const ScriptValue value = ScriptValue::Real(v);
        list.SetVar(kFirstId + i * 7, -1, &value);
        v += 1;
        i = i + 1 == kVariables ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(list.Count());
}
BENCHMARK(BM_VariableList_SetVarReal);

}  // namespace
