// packgame's warnings of increments, each with its line and column and the code it stands in.
// Many lines: 10,000 and 80,000 increments, one a line. The places are taken in one pass over the
// text, so the 80,000 run takes about 8 times the 10,000 one.
// One long line: 64 KiB and 1 MiB of code on a single line with an increment in each KiB (64 and
// 1,024 warnings). Each warning quotes at most 80 characters of the line, so the 1 MiB run takes
// about 16 times the 64 KiB one and writes about 16 times the bytes of warnings; quoting the whole
// line would cost the line's length for each warning, about 256 times.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSizeRatio.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Increments.h"

namespace {

// Warns of the increments of `source` in each iteration; the warnings must number `expected`.
void WarnEachIteration(benchmark::State& state, const std::string& key, const std::string& source, int64_t expected)
{
    CBenchSizeRatio ratio(state, key);
    double warningBytes = 0;
    for (auto _ : state) {
        packgame::CPackContext ctx("");
        ratio.Time([&] { packgame::Pack_WarnIncrements(ctx, "scripts[0]", "scr_long.txt", source); });
        if (static_cast<int64_t>(ctx.Warnings().size()) != expected) {
            state.SkipWithError("a warning is missing");
            break;
        }
        warningBytes = 0;
        for (const std::string& warning : ctx.Warnings())
            warningBytes += static_cast<double>(warning.size());
    }
    state.counters["warning bytes"] = warningBytes;
}

void BM_PackWarnings_Increments(benchmark::State& state)
{
    std::string source;
    for (int64_t i = 0; i < state.range(0); ++i)
        source += "n++;\n";
    WarnEachIteration(state, "increments", source, state.range(0));
}
BENCHMARK(BM_PackWarnings_Increments)->Apply(Bench_OverNameCounts);

constexpr int64_t kKiB = 1024;

void BM_PackWarnings_IncrementsOnOneLine(benchmark::State& state)
{
    // Statements of long names, as generated code has them: the lexer's tokens of 1 MiB stay a few
    // MB, so that its memory does not weigh more than the warnings.
    const std::string statement = " player_speed_x = player_speed_y * 2;";
    std::string kib = "n++;";
    while (kib.size() + statement.size() <= kKiB)
        kib += statement;
    kib.resize(kKiB, ' ');
    std::string source;
    for (int64_t i = 0; i < state.range(0) / kKiB; ++i)
        source += kib;
    WarnEachIteration(state, "increments on one line", source, state.range(0) / kKiB);
}
BENCHMARK(BM_PackWarnings_IncrementsOnOneLine)
    ->Arg(64 * kKiB)
    ->Arg(1024 * kKiB)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
