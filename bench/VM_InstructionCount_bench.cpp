// Machine instructions per VM instruction on a fixed loop like b_loop's (additions, a
// multiplication, a comparison and a branch on local variables, no call): the loop body's
// bytecode runs kLoopIterations times per benchmark iteration, and the counter "vm_instructions"
// says how many bytecode instructions that is. Run under callgrind with collection toggled on
// RunCountedLoop only, the collected instruction count divided by vm_instructions is the figure
// (scripts/vm-instructions-per-op does both). Arguments: 0 the stack machine, 1 the register machine.
#include "BenchGame.h"
#include "Code/Code_Main.h"
#include "VM/VM_Format.h"
#include "VM/VM_RegRun.h"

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
        pc += 4 + ((opcode & VM_OPCODE_HAS_OPERAND) != 0 ? g_VMInlineOperandSize[VM_WordFirstType(word)] : 0);
    }
    return 0;
}

// Kept out of line: callgrind collects inside it only.
[[gnu::noinline]] bool RunCountedLoop(CGameInstance* self, CCode* code)
{
    return Code_Execute(self, self, code, nullptr);
}

void BM_VM_InstructionsPerOp(benchmark::State& state)
{
    CBenchGame game;
    game.PlaceInstance(0, 0, game.AddObject("obj_bench", {}));
    if (!game.Start() || !game.Ok(state))
        return;
    CCode code(kCountedLoop, false);
    if (!code.Compile("counted_loop") || code.bytecode == nullptr) {
        state.SkipWithError(Error_GetLastText());
        return;
    }
    const int64_t perIteration = LoopBodyInstructions(code.bytecode);
    CGameInstance* self = game.FirstInstance();
    const bool saved = g_VMRegisterMachine;
    g_VMRegisterMachine = state.range(0) != 0;
    int64_t runs = 0;
    for (auto _ : state) {
        if (!RunCountedLoop(self, &code)) {
            state.SkipWithError("the code failed");
            break;
        }
        ++runs;
    }
    g_VMRegisterMachine = saved;
    state.counters["vm_instructions"] = static_cast<double>(perIteration * kLoopIterations * runs);
}
BENCHMARK(BM_VM_InstructionsPerOp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
