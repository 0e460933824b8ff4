// Machine instructions per unit of script work on fixed workloads like the speed comparison's:
// a loop like b_loop's (additions, a multiplication, a comparison and a branch on local variables,
// no call), whose unit is one bytecode instruction of the loop's body ("vm_instructions" says how
// many ran); a 2-D array filled and summed like d_array2d's, whose unit is one element stored or
// read ("elements"); and a recursive fib like a_fib's, whose unit is one script call ("calls").
// Run under callgrind with collection toggled on RunCounted only, the collected instruction count
// divided by the counter is the figure (scripts/vm-instructions-per-op does it).
#include <functional>

#include "BenchGame.h"
#include "Code/Code_Main.h"
#include "VM/VM_Format.h"

namespace {

constexpr int64_t kLoopIterations = 200000;

constexpr const char* kCountedLoop = R"(var i, a, s, c;
a = 0; s = 0; c = 0;
for (i = 0; i < 200000; i += 1) {
    a = a + 1;
    c = c + a;
    s = s + a * 2.5 + 1;
}
)";

// Bytecode instructions from the loop's test to its back jump: one iteration's count.
int64_t LoopBodyInstructions(const VMBuffer* code)
{
    std::vector<uint32_t> starts;
    const uint32_t length = static_cast<uint32_t>(code->size) & ~3u;
    for (uint32_t pc = 0; pc + 4 <= length;) {
        starts.push_back(pc);
        uint32_t word = 0;
        memcpy(&word, code->data + pc, 4);
        const uint8_t opcode = VM_WordOpcode(word);
        if (opcode == VM_OP_B && VM_WordBranchOffset(word) < 0) {
            const auto target = static_cast<uint32_t>(static_cast<int64_t>(pc) + VM_WordBranchOffset(word) * 4);
            int64_t count = 0;
            for (uint32_t start : starts)
                count += start >= target ? 1 : 0;
            return count;
        }
        pc += 4 + VM_WordOperandBytes(word);
    }
    return 0;
}

// Kept out of line: callgrind collects inside it only.
[[gnu::noinline]] bool RunCounted(CGameInstance* self, CCode* code)
{
    return Code_Execute(self, self, code, nullptr);
}

// Runs `source` (compiled once) as the first instance's code per iteration; `units` answers the
// work of one run from the compiled code, counted into `counter`.
void RunWorkload(benchmark::State& state, CBenchGame& game, const char* source, const char* counter,
                 const std::function<int64_t(const VMBuffer*)>& units)
{
    game.PlaceInstance(0, 0, game.AddObject("obj_bench", {}));
    if (!game.Start() || !game.Ok(state))
        return;
    CCode code(source, false);
    if (!code.Compile("counted_work") || code.bytecode == nullptr) {
        state.SkipWithError(Error_GetLastText());
        return;
    }
    CGameInstance* self = game.FirstInstance();
    int64_t runs = 0;
    for (auto _ : state) {
        if (!RunCounted(self, &code)) {
            state.SkipWithError("the code failed");
            break;
        }
        ++runs;
    }
    state.counters[counter] = static_cast<double>(units(code.bytecode) * runs);
}

void BM_VM_InstructionsPerOp(benchmark::State& state)
{
    CBenchGame game;
    RunWorkload(state, game, kCountedLoop, "vm_instructions",
                [](const VMBuffer* code) { return LoopBodyInstructions(code) * kLoopIterations; });
}
BENCHMARK(BM_VM_InstructionsPerOp)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int32_t kArraySide = 100;

constexpr const char* kArrayFillAndSum = R"(var i, j, a, sum;
for (i = 0; i < 100; i += 1) {
    for (j = 0; j < 100; j += 1) {
        a[i, j] = i + j;
    }
}
sum = 0;
for (i = 0; i < 100; i += 1) {
    for (j = 0; j < 100; j += 1) {
        sum = sum + a[i, j];
    }
}
)";

constexpr int32_t kFibArgument = 20;

void BM_VM_InstructionsPerElement(benchmark::State& state)
{
    CBenchGame game;
    RunWorkload(state, game, kArrayFillAndSum, "elements",
                [](const VMBuffer*) { return static_cast<int64_t>(2 * kArraySide * kArraySide); });
}
BENCHMARK(BM_VM_InstructionsPerElement)->Unit(benchmark::kMillisecond)->Iterations(1);

// Script calls of fib(n): 2 fib(n + 1) - 1.
int64_t FibCalls(int32_t n)
{
    int64_t a = 0, b = 1;
    for (int32_t k = 0; k < n + 1; ++k) {
        const int64_t next = a + b;
        a = b;
        b = next;
    }
    return 2 * a - 1;
}

void BM_VM_InstructionsPerCall(benchmark::State& state)
{
    CBenchGame game;
    game.AddScript("scr_fib", "if (argument0 < 2) return argument0;\n"
                              "return scr_fib(argument0 - 1) + scr_fib(argument0 - 2);\n");
    RunWorkload(state, game, "var r; r = scr_fib(20);", "calls",
                [](const VMBuffer*) { return FibCalls(kFibArgument); });
}
BENCHMARK(BM_VM_InstructionsPerCall)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
