// An engine line on the debug console, as the loaders write one per chunk and resource: the line
// is formatted, shown escaped and written to the debug log's file (here /dev/null). A short line
// and a long one, each plain or holding a control character.
#include <benchmark/benchmark.h>

#include <string>

#include "Base/Base_Console.h"
#include "Base/Base_DebugLog.h"

namespace {

void BM_Console_EngineLine(benchmark::State& state)
{
    std::string name(static_cast<size_t>(state.range(0)), 'n');
    if (state.range(1) != 0)
        name[name.size() / 2] = '\x1b';
    DebugLog_Reset();
    if (!DebugLog_OpenFile("/dev/null")) {
        state.SkipWithError("/dev/null cannot be opened");
        return;
    }
    for (auto _ : state)
        DebugConsole.Output("Process Chunk: %s   %d\n", name.c_str(), 7);
    DebugLog_Reset();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Console_EngineLine)->ArgNames({"bytes", "control"})->ArgsProduct({{40, 4000}, {0, 1}});

}  // namespace
