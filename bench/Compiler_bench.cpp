// Compile speed of the script compiler on a large generated script: the lexer alone; the lexer,
// resolver, parser and post-pass together; the bytecode generator alone on the finished tree; and
// the whole compile of a code unit to bytecode. Reported in source lines per second.
#include <benchmark/benchmark.h>

#include <string>

#include "Code/Code_Compiler.h"
#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Phase1.h"
#include "Code/Code_Phase2.h"
#include "Code/Code_Phase3.h"
#include "Code/Code_Phase4.h"
#include "Code/VM_Gen.h"
#include "Base/Base_CommandLineOptions.h"

namespace {

constexpr int kBlocks = 2000;
// Must equal the newlines one pass of the loop in LargeScript appends, or the reported rate is
// off: 2000 blocks of 12 give 24,000 lines.
constexpr int kLinesPerBlock = 12;

// A script mixing the usual statements, calls, arrays, strings and comments.
const std::string& LargeScript()
{
    // Built on the first call and kept for the whole process, so the benchmarks compile identical
    // text and a c_str() taken from it stays valid.
    static std::string text;
    if (!text.empty())
        return text;
    for (int i = 0; i < kBlocks; ++i) {
        // The block number goes into the variable names, so block 7 declares t7 and u7 and the
        // whole script declares 4,000 different names rather than the same two again and again.
        const std::string n = std::to_string(i);
        text += "// block " + n + "\n";
        text += "var t" + n + ", u" + n + ";\n";
        text += "t" + n + " = bench_point_distance(x, y, other.x + " + n + ", $FF * 0.5);\n";
        text += "if (t" + n + " > speed * 2 && !global.paused) {\n";
        text += "    u" + n + "[i, 2] = 'label ' + string_text + \"" + n + "\";\n";
        text += "    for (i = 0; i < 10; i += 1) total += grid[i] mod 3;\n";
        text += "} else repeat (3) { with (obj_enemy) hp -= 1 div 2; }\n";
        text += "switch (state) {\n";
        text += "    case 1: state = 2; break;\n";
        text += "    default: bench_call_any(state, 'x', 1.25, -t" + n + ");\n";
        text += "}\n";
        text += "/* trailing comment */ while (a < b) do a = a + (b - a) / 2;\n";
    }
    return text;
}

// Registers the two functions the generated script calls and the constants; each benchmark calls
// it before it compiles anything. The handlers are null because the script is only compiled, never
// run.
void PrepareNames()
{
    // The benchmarks share one process, so the flag keeps a later one from adding the same names
    // again.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The 4 matches the four arguments each block passes: x, y, other.x plus the block number, and
    // $FF * 0.5.
    Code_Function_Add("bench_point_distance", nullptr, 4);
    Code_Function_Add("bench_call_any", nullptr, -1);
    Code_Constant_Init();
}

void SetLineRate(benchmark::State& state)
{
    // The value is the lines of one iteration; the library multiplies it by the iterations and
    // divides by the time, so 24,000 lines at 10 ms an iteration show as 2.4 million lines/s.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kBlocks * kLinesPerBlock),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Compiler_Lex(benchmark::State& state)
{
    PrepareNames();
    CCode unit(LargeScript().c_str(), false);
    for (auto _ : state) {
        // A new list each time, so no iteration starts with the tokens of the one before; its
        // release is timed too.
        CodeTokenList tokens;
        if (!Code_Lex(&unit, &tokens)) {
            state.SkipWithError(Error_GetLastText());
            // SkipWithError only marks the run as failed; leaving the function is up to the
            // benchmark.
            return;
        }
        benchmark::DoNotOptimize(tokens.data());
    }
    SetLineRate(state);
}
BENCHMARK(BM_Compiler_Lex)->Unit(benchmark::kMillisecond);

void BM_Compiler_FrontEnd(benchmark::State& state)
{
    PrepareNames();
    CCode unit(LargeScript().c_str(), false);
    for (auto _ : state) {
        CodeTokenList tokens;
        CodeResolvedList resolved;
        CodeNode root;
        // Each stage reads what the one before it filled, and the || chain stops at the first
        // failure, whose text is then reported.
        if (!Code_Lex(&unit, &tokens) || !Code_ResolveTokens(&unit, tokens, &resolved) ||
            !Code_ParseProgram(&unit, resolved, &root) || !Code_PostPass(&unit, &root)) {
            state.SkipWithError(Error_GetLastText());
            return;
        }
        benchmark::DoNotOptimize(root.children.data());
    }
    SetLineRate(state);
}
BENCHMARK(BM_Compiler_FrontEnd)->Unit(benchmark::kMillisecond);

void BM_Compiler_Generator(benchmark::State& state)
{
    PrepareNames();
    CCode unit(LargeScript().c_str(), false);
    // The tree is made once, ahead of the timed loop, so lexing and parsing stay out of the
    // generator's figure.
    if (!Code_CompileTree(&unit)) {
        state.SkipWithError(Error_GetLastText());
        return;
    }
    for (auto _ : state) {
        // A new generator per iteration, each working from the same unit.tree.
        VMGen gen(&unit);
        if (!VMGen_Program(&gen, *unit.tree)) {
            state.SkipWithError(Error_GetLastText());
            return;
        }
        benchmark::DoNotOptimize(gen.code->data);
    }
    SetLineRate(state);
}
BENCHMARK(BM_Compiler_Generator)->Unit(benchmark::kMillisecond);

// A code unit from source text to bytecode and line table, as the runner compiles one.
void BM_Compiler_ToBytecode(benchmark::State& state)
{
    PrepareNames();
    g_Options.useBytecode = 1;
    for (auto _ : state) {
        // The unit is made inside the loop because the compile leaves its bytecode in it; making
        // and destroying the unit therefore count in the time.
        CCode unit(LargeScript().c_str(), false);
        // A compile that succeeds but leaves no bytecode also ends the run, as there would be
        // nothing to measure.
        if (!Code_CompileUnit(&unit) || unit.bytecode == nullptr) {
            state.SkipWithError(Error_GetLastText());
            return;
        }
        benchmark::DoNotOptimize(unit.bytecode->data);
    }
    SetLineRate(state);
}
BENCHMARK(BM_Compiler_ToBytecode)->Unit(benchmark::kMillisecond);

}  // namespace
