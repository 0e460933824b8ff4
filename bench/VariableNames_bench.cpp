// Code that names many distinct variables: the compile of a script that assigns 10,000 or 80,000
// of them, as packgame compiles one, and the runner's load fix-ups of a data file with as many
// variable records. Each name is looked up in the variable-name list, so with a lookup of constant
// cost the 80,000 run takes about 8 times the 10,000 one. The same at 4,000 and 16,000 names made
// so that the standard library's fixed hash gives them all the same low 15 bits, as a data file or
// game folder can be made to: with an index placed by that hash every name lands in one run of
// slots and the larger run takes about 16 times the smaller; with a keyed hash about 4 times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

using NameOf = std::string (*)(int64_t);

std::string VariableName(int64_t i)
{
    return "bench_name_" + std::to_string(i);
}

// The colliding names' counts: the larger list's index has 32,768 slots, the smaller's fewer.
constexpr int64_t kCollidingFew = 4000;
constexpr int64_t kCollidingMany = 16000;

// The i-th name (i below kCollidingMany) whose fixed hash has its low 15 bits 0, found by trying
// "c0", "c1", ... once a process (some 500 million hashes).
std::string CollidingName(int64_t i)
{
    static const std::vector<std::string> names = [] {
        const std::hash<std::string_view> fixed;
        std::vector<std::string> found;
        char text[24] = "c";
        for (uint64_t tried = 0; static_cast<int64_t>(found.size()) < kCollidingMany; ++tried) {
            const std::string digits = std::to_string(tried);
            digits.copy(text + 1, digits.size());
            const std::string_view name(text, digits.size() + 1);
            if ((fixed(name) & 0x7fff) == 0)
                found.emplace_back(name);
        }
        return found;
    }();
    return names[static_cast<size_t>(i)];
}

void OverCollidingCounts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(kCollidingFew)->Arg(kCollidingMany)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);
}

// One assignment a line, each to a name of its own.
std::string AssigningScript(int64_t names, NameOf nameOf)
{
    std::string text;
    for (int64_t i = 0; i < names; ++i)
        text += nameOf(i) + " = " + std::to_string(i) + ";\n";
    return text;
}

void CompileNames(benchmark::State& state, NameOf nameOf, const char* key)
{
    if (Code_Constant_Count() == 0)
        Code_Constant_Init();
    const std::string script = AssigningScript(state.range(0), nameOf);
    const int32_t names = Code_Variable_Count();
    CBenchSizeRatio ratio(state, key);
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

void BM_VariableNames_Compile(benchmark::State& state)
{
    CompileNames(state, VariableName, "compile");
}
BENCHMARK(BM_VariableNames_Compile)->Apply(Bench_OverNameCounts);

void BM_VariableNames_CompileColliding(benchmark::State& state)
{
    CompileNames(state, CollidingName, "compile colliding");
}
BENCHMARK(BM_VariableNames_CompileColliding)->Apply(OverCollidingCounts);

// GEN8, one code entry with one push of each name, "VARI" with a record of one use for each, and
// the strings.
std::vector<uint8_t> NamingImage(int64_t names, NameOf nameOf)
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
        b.Str(nameOf(i));
        b.U32(1);
        b.U32(code + static_cast<uint32_t>(i * 8));
    }
    b.End();
    b.Strings();
    return b.Finish();
}

void NoBuiltins() {}

void LoadNames(benchmark::State& state, NameOf nameOf, const char* key)
{
    // The builtin library the header pass registers costs the same at every count: left out.
    RunHost host = *g_RunHost;
    host.registerBuiltins = NoBuiltins;
    const RunHost* program = g_RunHost.Install(&host);
    const std::vector<uint8_t> bytes = NamingImage(state.range(0), nameOf);
    const int32_t names = Code_Variable_Count();
    CBenchSizeRatio ratio(state, key);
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

void BM_VariableNames_LoadFixUps(benchmark::State& state)
{
    LoadNames(state, VariableName, "load");
}
BENCHMARK(BM_VariableNames_LoadFixUps)->Apply(Bench_OverNameCounts);

void BM_VariableNames_LoadFixUpsColliding(benchmark::State& state)
{
    LoadNames(state, CollidingName, "load colliding");
}
BENCHMARK(BM_VariableNames_LoadFixUpsColliding)->Apply(OverCollidingCounts);

}  // namespace
