// The benchmarks' entry: the program started again as a helper (the shader translator) is that
// helper, as every program is; otherwise it runs the benchmarks.
#include <benchmark/benchmark.h>

#include "Corvantix/Corvantix_Helpers.h"

int main(int argc, char** argv)
{
    Corvantix_RunHelperIfCalled(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
