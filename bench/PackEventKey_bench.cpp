// packgame's refusal of an event key that gives a long name where a key number belongs
// ("keypress:kkk...", Pack_ParseEventKey), with names of 64 KiB and 1 MiB: the name is looked for
// among the key names and the nearest one. Items are the bytes of the name, so a flat rate per
// item shows a cost linear in its length.
#include <benchmark/benchmark.h>

#include <string>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_Events.h"

namespace {

void BM_PackEventKey_LongKeyName(benchmark::State& state)
{
    const std::string key = "keypress:" + std::string(static_cast<size_t>(state.range(0)), 'k');
    for (auto _ : state) {
        packgame::CPackContext ctx(".");
        packgame::SPackEventId id;
        if (packgame::Pack_ParseEventKey(ctx, "objects[0].events", key, id)) {
            state.SkipWithError("the key was taken");
            return;
        }
        benchmark::DoNotOptimize(ctx.Error());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackEventKey_LongKeyName)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
