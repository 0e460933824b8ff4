// packgame's check of repeated game.json keys (Pack_FindRepeatedKey) over texts with long keys: a
// 1 MiB key over an array of 12,500 and of 100,000 numbers, and 7 and 28 levels of objects nested
// under 1 MiB keys, each refused for its key given twice. Items are the bytes of the text, so a
// flat rate per item shows a walk linear in the file.
#include <benchmark/benchmark.h>

#include <string>

#include "packgame/Pack_JsonKeys.h"

namespace {

constexpr size_t kKeyBytes = 1024 * 1024;

// {"kkk...": [0, 0, ...], "kkk...": 0}: the key's second giving ends the walk after the array.
std::string KeyOverArray(int64_t numbers)
{
    const std::string key = "\"" + std::string(kKeyBytes, 'k') + "\"";
    std::string text = "{" + key + ": [";
    for (int64_t i = 0; i < numbers; ++i)
        text += i == 0 ? "0" : ", 0";
    return text + "], " + key + ": 0}";
}

// {"a...": {"b...": {... {"x": 0, "x": 1} ...}}}: every level under a key of its own.
std::string NestedKeys(int64_t levels)
{
    std::string text;
    for (int64_t level = 0; level < levels; ++level)
        text += "{\"" + std::string(kKeyBytes, static_cast<char>('a' + level % 26)) + std::to_string(level) + "\": ";
    text += "{\"x\": 0, \"x\": 1}";
    return text + std::string(static_cast<size_t>(levels), '}');
}

void Refuse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        packgame::SPackRepeatedKey repeated;
        if (!packgame::Pack_FindRepeatedKey(text, repeated)) {
            state.SkipWithError("the repeated key was not found");
            return;
        }
        benchmark::DoNotOptimize(repeated);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_PackJsonKeys_LongKeyOverNumbers(benchmark::State& state)
{
    Refuse(state, KeyOverArray(state.range(0)));
}
BENCHMARK(BM_PackJsonKeys_LongKeyOverNumbers)->Arg(12500)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PackJsonKeys_NestedLongKeys(benchmark::State& state)
{
    Refuse(state, NestedKeys(state.range(0)));
}
BENCHMARK(BM_PackJsonKeys_NestedLongKeys)->Arg(7)->Arg(28)->Unit(benchmark::kMillisecond);

}  // namespace
