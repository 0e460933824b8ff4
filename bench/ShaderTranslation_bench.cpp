// The translation part of loading a data file's shaders, 1 and 30 of them: in this process (as
// loads translated before) and through the translator process (a new one a load, as a load does
// now; its start is part of the cost). The GL link that follows is the same either way.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchShaderTexts.h"
#include "Graphics_API/Graphics_ShaderChild.h"

namespace {

using bench_shader::kFragment;
using bench_shader::kVertex;

void BM_ShaderLoad_InProcess(benchmark::State& state)
{
    for (auto _ : state)
        for (int64_t i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(Graphics_TranslateShader(kVertex, kFragment).ok);
}
BENCHMARK(BM_ShaderLoad_InProcess)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_ShaderLoad_Child(benchmark::State& state)
{
    for (auto _ : state) {
        CShaderTranslator translator;
        for (int64_t i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(translator.Translate(kVertex, kFragment).ok);
    }
}
BENCHMARK(BM_ShaderLoad_Child)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

// A static array of a million float4 written at a varying index, past shader model 3's 32
// temporaries: the translator fails it from its SPIR-V before any GLSL is written, so a load that
// meets it goes on at once (goal: well under 2 s; the driver's link held such a load for minutes).
void BM_ShaderLoad_PastShaderModelThree(benchmark::State& state)
{
    const char* passThrough = "float4 main(float4 p : POSITION) : POSITION { return p; }";
    const char* million = "static float4 u[1000000];\nfloat4 main(float4 c : COLOR0) : COLOR0 {\n"
                          "    u[(int)(c.r * 1000)] = c;\n    return u[(int)(c.g * 1000)];\n}\n";
    for (auto _ : state) {
        CShaderTranslator translator;
        benchmark::DoNotOptimize(translator.Translate(passThrough, million).ok);
    }
}
BENCHMARK(BM_ShaderLoad_PastShaderModelThree)->Unit(benchmark::kMillisecond);

}  // namespace
