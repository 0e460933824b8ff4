// Variable-list lookups and stores as the interpreters make them: by id in a list of about 50
// variables, and in the short lists most instances have (their variables held in the list record).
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

// An instance's own variable read as the machine reads a name: not a declared global, then found
// in the instance's list of `state.range(0)` variables, each in turn.
void BM_VariableList_FindInShortList(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    CVariableList list;
    for (int32_t i = 0; i < count; ++i) {
        const ScriptValue value = ScriptValue::Real(i);
        list.SetVar(kFirstId + i, -1, &value);
    }
    int32_t i = 0;
    for (auto _ : state) {
        const int32_t id = kFirstId + i;
        const VariableNode* node = Variable_GlobalExists(id) ? nullptr : list.Find(id);
        benchmark::DoNotOptimize(node);
        i = i + 1 == count ? 0 : i + 1;
    }
}
BENCHMARK(BM_VariableList_FindInShortList)->Arg(2)->Arg(4);

}  // namespace
