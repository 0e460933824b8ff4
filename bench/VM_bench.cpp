// The virtual machine on typical script loops, written with the tests' bytecode assembler: a
// recursive script, a numeric loop over locals, string concatenation and a two-dimensional array
// fill.
#include <benchmark/benchmark.h>

#include <memory>

#include "Code/Code_Arguments.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "VM/Code_VMBuffer.h"
#include "Value/Code_Value.h"
#include "Code/Code_Variable.h"
#include "VM/VMAssembler.h"
#include "VM/VM_Exec.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Main.h"
#include "Script/Script_Table.h"
#include "Variable/Variable_BuiltIn.h"
#include "Variable/Variable_Main.h"

namespace {

int32_t Var(const char* name)
{
    return Code_Variable_FindOrAdd(name);
}

// Runs the code once per benchmark iteration; the global `result` is read back after the last.
void RunCode(benchmark::State& state, CVMAssembler& code, int32_t result)
{
    std::unique_ptr<VMBuffer> buffer(code.MakeBuffer());
    if (!code.Ok()) {
        state.SkipWithError(code.Error().c_str());
        return;
    }
    for (auto _ : state)
        VM_Execute("bench", nullptr, nullptr, buffer.get(), nullptr, nullptr, nullptr);
    ScriptValue value = ScriptValue::Real(0);
    Variable_GetGlobal(result, -1, &value);
    state.counters["result"] = value.Kind() == VALUE_REAL ? value.real : -1;
    ScriptValue::Free(&value);
}

// The first argument of the running script call, read as a builtin variable (as argument0 is).
bool ReadArgument0(CGameInstance*, int32_t, ScriptValue* out)
{
    ScriptValue::Copy(out, &g_ArgumentSlots[0]);
    return true;
}

// fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2), a script calling itself through the machine's
// call instruction: fib(25) makes 242785 calls.
void BM_VM_RecursiveFib(benchmark::State& state)
{
    static const int32_t argument0 = Variable_AddBuiltIn("__bench_argument0", ReadArgument0, nullptr);
    const int32_t n = Var("__bench_fib_n");
    const int32_t result = Var("__bench_fib");
    const int32_t self = FUNCTION_SCRIPT_BASE;  // script 0
    CVMAssembler fib;
    fib.Add("push.v self %d\npop.v.v local %d", argument0, n);
    fib.Add("push.v local %d\npush.e 2\nslt.i.v\nbf recurse\npush.v local %d\nret.v", n, n);
    fib.Add("recurse:\npush.v local %d\npush.e 1\nsub.i.v\ncall.i %d 1", n, self);
    fib.Add("push.v local %d\npush.e 2\nsub.i.v\ncall.i %d 1\nadd.v.v\nret.v", n, self);
    auto* script = new CScript();
    script->code = new CCode(static_cast<const char*>(nullptr), false);
    script->code->SetName("fib");
    script->code->bytecode = fib.MakeBuffer();
    if (!fib.Ok()) {
        delete script;
        state.SkipWithError(fib.Error().c_str());
        return;
    }
    char* name = MEM_STRDUP("fib");
    script->name = name;
    Script_ReplaceTable(&script, &name, 1);

    CVMAssembler code;
    code.Add("push.e 25\nconv.i.v\ncall.i %d 1\npop.v.v global %d", self, result);
    RunCode(state, code, result);
    Script_FreeAll();
}
BENCHMARK(BM_VM_RecursiveFib)->Unit(benchmark::kMillisecond)->Iterations(3);

// for (i = 0; i < 10000000; i += 1) sum += i;
void BM_VM_NumericLoop(benchmark::State& state)
{
    const int32_t i = Var("__bench_i");
    const int32_t sum = Var("__bench_sum");
    CVMAssembler code;
    code.Add("push.e 0\npop.v.i local %d\npush.e 0\npop.v.i local %d", i, sum);
    code.Add("loop:\npush.v local %d\npush.i 10000000\nslt.i.v\nbf done", i);
    code.Add("push.v local %d\npush.v local %d\nadd.v.v\npop.v.v local %d", sum, i, sum);
    code.Add("push.v local %d\npush.e 1\nadd.i.v\npop.v.v local %d\nb loop", i, i);
    code.Add("done:\npush.v local %d\npop.v.v global %d", sum, sum);
    RunCode(state, code, sum);
}
BENCHMARK(BM_VM_NumericLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// a = "ab"; b = "cd"; repeat (1000000) t = a + b;  and  s = ""; repeat (20000) s = s + "x";
void BM_VM_StringConcat(benchmark::State& state)
{
    const int32_t a = Var("__bench_a");
    const int32_t b = Var("__bench_b");
    const int32_t t = Var("__bench_t");
    const int32_t n = Var("__bench_n");
    CVMAssembler code;
    code.Add("push.e 12\nconv.i.s\npop.v.s local %d\npush.e 34\nconv.i.s\npop.v.s local %d", a, b);
    code.Add("push.i 1000000\npop.v.i local %d", n);
    code.Add("loop:\npush.v local %d\npush.e 0\nsgt.i.v\nbf done", n);
    code.Add("push.v local %d\npush.v local %d\nadd.v.v\npop.v.v local %d", a, b, t);
    code.Add("push.v local %d\npush.e 1\nsub.i.v\npop.v.v local %d\nb loop", n, n);
    code.Add("done:\npush.e 0\npop.v.i global %d", n);
    RunCode(state, code, n);
}
BENCHMARK(BM_VM_StringConcat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VM_StringGrowth(benchmark::State& state)
{
    const int32_t s = Var("__bench_s");
    const int32_t n = Var("__bench_n");
    CVMAssembler code;
    code.Add("push.e 1\nconv.i.s\npop.v.s local %d\npush.i 20000\npop.v.i local %d", s, n);
    code.Add("loop:\npush.v local %d\npush.e 0\nsgt.i.v\nbf done", n);
    code.Add("push.v local %d\npush.e 2\nconv.i.s\nadd.s.v\npop.v.v local %d", s, s);
    code.Add("push.v local %d\npush.e 1\nsub.i.v\npop.v.v local %d\nb loop", n, n);
    code.Add("done:\npush.e 0\npop.v.i global %d", n);
    RunCode(state, code, n);
}
BENCHMARK(BM_VM_StringGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// for (i = 0; i < 300; i += 1) for (j = 0; j < 300; j += 1) grid[i, j] = i * j;  (a local array)
void BM_VM_ArrayFill2D(benchmark::State& state)
{
    const int32_t i = Var("__bench_i");
    const int32_t j = Var("__bench_j");
    const int32_t grid = Var("__bench_grid");
    const int32_t last = Var("__bench_last");
    CVMAssembler code;
    code.Add("push.e 0\npop.v.i local %d", i);
    code.Add("rows:\npush.v local %d\npush.i 300\nslt.i.v\nbf done", i);
    code.Add("push.e 0\npop.v.i local %d", j);
    code.Add("columns:\npush.v local %d\npush.i 300\nslt.i.v\nbf next", j);
    // value i * j, then the packed index i * 32000 + j above it
    code.Add("push.v local %d\npush.v local %d\nmul.v.v", i, j);
    code.Add("push.v local %d\nconv.v.i\npush.i 32000\nmul.i.i\npush.v local %d\nconv.v.i\nadd.i.i", i, j);
    code.Add("pop.v.v local %d indexed", grid);
    code.Add("push.v local %d\npush.e 1\nadd.i.v\npop.v.v local %d\nb columns", j, j);
    code.Add("next:\npush.v local %d\npush.e 1\nadd.i.v\npop.v.v local %d\nb rows", i, i);
    code.Add("done:\npush.i %d\npush.v local %d indexed\npop.v.v global %d", 299 * 32000 + 299, grid, last);
    RunCode(state, code, last);
}
BENCHMARK(BM_VM_ArrayFill2D)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
