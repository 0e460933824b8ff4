// Ending a vertex format identical to one in the table, as a game that makes its format every step
// does: the table holds 16 or 65,536 different formats, and the same format is looked up among
// them. A flat time per end shows the lookup does not walk the table.
#include <benchmark/benchmark.h>

#include "Buffer/Buffer_VertexFormat.h"

namespace {

// Format `n` of the table: three custom elements whose (type, usage) pairs spell n in base 84.
void MakeNumberedFormat(int64_t n)
{
    VertexFormat_Begin();
    for (int digit = 0; digit < 3; ++digit, n /= 84)
        VertexFormat_AddElement(static_cast<int32_t>(n % 84 / 14 + 1), static_cast<int32_t>(n % 14 + 1));
    VertexFormat* format = nullptr;
    VertexFormat_End(format);
}

void BM_VertexFormat_EndIdentical(benchmark::State& state)
{
    VertexFormat_FreeAll();
    for (int64_t n = 0; n < state.range(0); ++n)
        MakeNumberedFormat(n);
    if (VertexFormat_Count() != state.range(0)) {
        state.SkipWithError("the formats of the table are not all different");
        VertexFormat_FreeAll();
        return;
    }
    for (auto _ : state) {
        // A position, a colour, a normal and a texture coordinate: 8 bytes of elements list.
        VertexFormat_Begin();
        VertexFormat_AddElement(3, 1);
        VertexFormat_AddElement(5, 2);
        VertexFormat_AddElement(3, 3);
        VertexFormat_AddElement(2, 4);
        VertexFormat* format = nullptr;
        VertexFormat_End(format);
        benchmark::DoNotOptimize(format);
    }
    state.counters["formats"] = static_cast<double>(VertexFormat_Count());
    VertexFormat_FreeAll();
}
BENCHMARK(BM_VertexFormat_EndIdentical)->ArgName("table")->Arg(16)->Arg(65536);

}  // namespace
