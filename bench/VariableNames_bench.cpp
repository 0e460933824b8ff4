// Code that names many distinct variables: the compile of a script that assigns 10,000 or 80,000
// of them, as packgame compiles one, and the runner's load fix-ups of a data file with as many
// variable records. Each name is looked up in the variable-name list, so with a lookup of constant
// cost the 80,000 run takes about 8 times the 10,000 one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchSizeRatio.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Variable.h"
#include "Run/Run_Host.h"
#include "Runner/ImageBuilder.h"
#include "Runner/Runner_Load.h"
#include "VM/VM_Format.h"

namespace {

std::string VariableName(int64_t i)
{
    return "bench_name_" + std::to_string(i);
}

// One assignment a line, each to a name of its own.
std::string AssigningScript(int64_t names)
{
    std::string text;
    for (int64_t i = 0; i < names; ++i)
        text += VariableName(i) + " = " + std::to_string(i) + ";\n";
    return text;
}

void BM_VariableNames_Compile(benchmark::State& state)
{
    if (Code_Constant_Count() == 0)
        Code_Constant_Init();
    const std::string script = AssigningScript(state.range(0));
    const int32_t names = Code_Variable_Count();
    CBenchSizeRatio ratio(state, "compile");
    for (auto _ : state) {
        CCode unit(script.c_str(), false);
        bool ok = false;
        ratio.Time([&] { ok = Code_CompileTree(&unit); });
        Code_Variable_Truncate(names);
        if (!ok) {
            state.SkipWithError(Error_GetLastText());
            break;
        }
    }
}
BENCHMARK(BM_VariableNames_Compile)->Apply(Bench_OverNameCounts);

// GEN8, one code entry with one push of each name, "VARI" with a record of one use for each, and
// the strings.
std::vector<uint8_t> NamingImage(int64_t names)
{
    ImageBuilder b;
    WriteGeneral(b, GeneralDesc{});
    const uint32_t code = b.BeginOneCodeEntry("bench_names", static_cast<uint32_t>(names * 8));
    for (int64_t i = 0; i < names; ++i) {
        b.U32(VM_MakeWord(VM_OP_PUSH, VM_TYPE_VAR, 0, -1));
        b.U32(0);  // the last use of its name
    }
    b.End();
    b.Begin("VARI");
    for (int64_t i = 0; i < names; ++i) {
        b.Str(VariableName(i));
        b.U32(1);
        b.U32(code + static_cast<uint32_t>(i * 8));
    }
    b.End();
    b.Strings();
    return b.Finish();
}

void NoBuiltins() {}

void BM_VariableNames_LoadFixUps(benchmark::State& state)
{
    // The builtin library the header pass registers costs the same at every count: left out.
    RunHost host = *g_RunHost;
    host.registerBuiltins = NoBuiltins;
    const RunHost* program = g_RunHost.Install(&host);
    const std::vector<uint8_t> bytes = NamingImage(state.range(0));
    const int32_t names = Code_Variable_Count();
    CBenchSizeRatio ratio(state, "load");
    for (auto _ : state) {
        HeapImage image(bytes);
        bool ok = false;
        ratio.Time([&] { ok = Runner_ReadHeader(image.Data(), image.Size()); });
        Runner_ClearImage();
        Code_Variable_Truncate(names);
        if (!ok) {
            state.SkipWithError("the header pass refused the image");
            break;
        }
    }
    g_RunHost.Install(program);
}
BENCHMARK(BM_VariableNames_LoadFixUps)->Apply(Bench_OverNameCounts);

}  // namespace
