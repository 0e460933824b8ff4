// The benchmarks' entry: the program started again as the shader translator translates, as the
// runner does; otherwise it runs the benchmarks.
#include <benchmark/benchmark.h>

#include "Graphics_API/Graphics_ShaderChild.h"

int main(int argc, char** argv)
{
    if (ShaderHelper_IsCall(argc, argv))
        return ShaderHelper_Main(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
