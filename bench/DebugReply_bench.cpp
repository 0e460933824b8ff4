// A debugger reply written a few bytes at a time into the link's reply buffer, as an instance's
// fields and an array's values are: at 20,000 and 160,000 words, a cost linear in the bytes gives a
// ratio near 8, one that copies all written so far at every write past the end far more.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchSizeRatio.h"
#include "Debug/Debug_LinkReply.h"
#include "VM/VM_DebugWrite.h"

namespace {

void BM_DebugReply_Words(benchmark::State& state)
{
    CBenchSizeRatio ratio(state, "words");
    const auto words = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        CDebugReplyBuffer reply;
        ratio.Time([&] {
            for (uint32_t w = 0; w < words; ++w)
                VM_DebugWriteU32(&reply, w);
        });
        benchmark::DoNotOptimize(reply.data);
    }
}
BENCHMARK(BM_DebugReply_Words)->Arg(20000)->Arg(160000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
