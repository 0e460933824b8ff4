// A line written to the debug log's file in the temporary folder, as the loaders and -trace write
// one per chunk, resource or call: with the part limit of a run (16 MiB) and a small one (64 KiB)
// that moves the file to its previous part every few hundred lines. The two times per line are
// close when starting a new part costs little beside the line itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Base/Base_DebugLog.h"

namespace {

void BM_DebugLog_FileLine(benchmark::State& state)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("cx_bench_debuglog_" + std::to_string(::getpid()) + ".log")).string();
    const size_t savedLimit = DebugLog_PartLimit();
    DebugLog_Reset();
    DebugLog_SetPartLimit(static_cast<size_t>(state.range(0)) << 10);
    if (!DebugLog_OpenFile(path.c_str())) {
        state.SkipWithError("the temporary folder takes no file");
        DebugLog_SetPartLimit(savedLimit);
        return;
    }
    const std::string line = "Process Chunk: SPRT   " + std::string(80, 'n') + "\n";
    for (auto _ : state)
        DebugLog_Write(line.data(), line.size());
    DebugLog_Reset();
    DebugLog_SetPartLimit(savedLimit);
    std::remove(path.c_str());
    std::remove((path + ".1").c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_DebugLog_FileLine)->ArgName("limitKiB")->Arg(64)->Arg(16384);

}  // namespace
