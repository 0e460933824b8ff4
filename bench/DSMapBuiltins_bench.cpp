// The ds_map builtins as a script calls them: ds_map_add and ds_map_find_value through their
// registered handlers, with the id and the key as arguments and a result to fill, over 200,000
// short string keys made beforehand. Measures what a call costs beyond the map itself: reading
// the id, finding the map in its id table, answering the result. Items: builtin calls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchBuiltins.h"
#include "Code/Code_Function.h"
#include "Function/Function_DataInterface.h"
#include "Value/Code_Value.h"

namespace {

constexpr int kKeys = 200000;

BuiltinHandler HandlerOf(const char* name)
{
    return Bench_BuiltinHandler(name, InitDataStructureFunctions);
}

// One call of a handler with the arguments; the result is released.
double Call(BuiltinHandler handler, std::vector<ScriptValue>& args)
{
    ScriptValue result = ScriptValue::Real(0.0);
    handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    const double real = result.Kind() == VALUE_REAL ? result.real : 0.0;
    ScriptValue::Free(&result);
    return real;
}

void BM_DSMapBuiltins_AddThenFind(benchmark::State& state)
{
    const BuiltinHandler create = HandlerOf("ds_map_create");
    const BuiltinHandler add = HandlerOf("ds_map_add");
    const BuiltinHandler find = HandlerOf("ds_map_find_value");
    const BuiltinHandler destroy = HandlerOf("ds_map_destroy");
    if (create == nullptr || add == nullptr || find == nullptr || destroy == nullptr) {
        state.SkipWithError("the ds_map builtins are not registered");
        return;
    }
    std::vector<ScriptValue> keys;
    keys.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i)
        keys.push_back(ScriptValue::String(("k" + std::to_string(i)).c_str()));
    std::vector<ScriptValue> none;
    double sum = 0;
    for (auto _ : state) {
        const double map = Call(create, none);
        std::vector<ScriptValue> args{ScriptValue::Real(map), ScriptValue::Undefined(), ScriptValue::Undefined()};
        for (int i = 0; i < kKeys; ++i) {
            args[1] = keys[i];  // borrowed: the handlers copy what they keep
            args[2] = ScriptValue::Real(i);
            Call(add, args);
        }
        args.resize(2);
        for (int i = 0; i < kKeys; ++i) {
            args[1] = keys[i];
            sum += Call(find, args);
        }
        args.resize(1);
        Call(destroy, args);
    }
    benchmark::DoNotOptimize(sum);
    for (ScriptValue& key : keys)
        ScriptValue::Free(&key);
    state.SetItemsProcessed(state.iterations() * kKeys * 2);
}
BENCHMARK(BM_DSMapBuiltins_AddThenFind)->Unit(benchmark::kMillisecond);

}  // namespace
