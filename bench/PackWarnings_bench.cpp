// packgame's warnings of one long piece of code, each with its line and column: 10,000 and 80,000
// increments, one a line. The places are taken in one pass over the text, so the 80,000 run takes
// about 8 times the 10,000 one.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSizeRatio.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Increments.h"

namespace {

void BM_PackWarnings_Increments(benchmark::State& state)
{
    std::string source;
    for (int64_t i = 0; i < state.range(0); ++i)
        source += "n++;\n";
    CBenchSizeRatio ratio(state, "increments");
    for (auto _ : state) {
        packgame::CPackContext ctx("");
        ratio.Time([&] { packgame::Pack_WarnIncrements(ctx, "scripts[0]", "scr_long.txt", source); });
        if (static_cast<int64_t>(ctx.Warnings().size()) != state.range(0)) {
            state.SkipWithError("a warning is missing");
            break;
        }
    }
}
BENCHMARK(BM_PackWarnings_Increments)->Apply(Bench_OverNameCounts);

}  // namespace
