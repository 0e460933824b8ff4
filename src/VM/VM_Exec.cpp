#include "VM/VM_Exec.h"

#include <array>
#include <cstring>

#include "Base/Base_Console.h"
#include "Code/Code_Arguments.h"
#include "Code/Code_ErrorStack.h"
#include "Code/Code_Stop.h"
#include "VM/VM_ArgumentRows.h"
#include "VM/VM_Call.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Error.h"
#include "VM/VM_FastAppend.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_FastKind.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Format.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Fused.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Lines.h"
#include "VM/VM_Locals.h"
#include "VM/VM_RunSetup.h"
#include "VM/VM_Shuffle.h"
#include "VM/VM_Stack.h"
#include "VM/VM_StackRelease.h"
#include "Base/Base_CommandLineOptions.h"

namespace {

VMContext* s_current = nullptr;
CVariableList* s_lentLocals = nullptr;  // the next run's locals, lent by the debugger
int32_t s_runLevel = 0;

uint8_t* UnknownOpcode(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    VM_RuntimeError(ctx, "Malformed code... %s: unknown opcode 0x%02x at %u", ctx->name, word >> 24, ctx->pc - 4);
    return sp;
}

// Handler index (opcode & 0x1F) to handler.
constexpr std::array<VMHandler, 32> kHandlers = {
    VM_OpPush,       VM_OpPop,         VM_OpDup,        VM_OpConv,       VM_OpArithmetic, VM_OpArithmetic,
    VM_OpArithmetic, VM_OpArithmetic,  VM_OpArithmetic, VM_OpArithmetic, VM_OpBitwise,    VM_OpBitwise,
    VM_OpBitwise,    VM_OpNeg,         VM_OpNot,        VM_OpBitwise,    VM_OpBitwise,    VM_OpCompare,
    VM_OpCompare,    VM_OpCompare,     VM_OpCompare,    VM_OpCompare,    VM_OpCompare,    VM_OpBranch,
    VM_OpBranchTrue, VM_OpBranchFalse, VM_OpCall,       VM_OpPushEnv,    VM_OpPopEnv,     VM_OpRet,
    VM_OpExit,       VM_OpPopz,
};

// Every opcode byte to its handler: the known opcodes by their low five bits, the break words to
// the break handler, anything else to an error (code that skipped the verifier can hold any byte).
std::array<VMHandler, 256> MakeDispatchTable()
{
    std::array<VMHandler, 256> table{};
    for (int op = 0; op < 256; ++op) {
        if (op == VM_OP_BREAK)
            table[op] = VM_OpBreak;
        else if (VM_IsKnownOpcode(static_cast<uint8_t>(op)))
            table[op] = kHandlers[op & VM_HANDLER_MASK];
        else
            table[op] = UnknownOpcode;
    }
    return table;
}

const std::array<VMHandler, 256> s_dispatch = MakeDispatchTable();

// Runs a handler with the context up to date, and takes the registers back from what it left.
uint8_t* RunHandler(uint32_t word, uint8_t* sp, const uint8_t* operand, uint32_t operandSize, VMRegisters* r,
                    VMContext* ctx)
{
    ctx->pc = r->pc;
    ctx->operandSize = operandSize;
    sp = s_dispatch[word >> 24](word, sp, operand, ctx);
    s_current = ctx;
    VM_LoadRegisters(ctx, r);
    return sp;
}

// The threaded dispatch: the code's table of kinds (VM_CodeKinds.h) names, for every position,
// the fast kind of its instruction or a fused statement that starts there, and every kind has its
// own label, which ends by looking up the next position's kind and jumping through the label
// table itself. An indirect jump per kind is predicted from that kind's own
// history, where one shared jump would mispredict at nearly every instruction. The table has
// checked each instruction's operand against the code's end and ends with an entry for the end
// itself, so the labels check neither. A kind declining takes the loop's other paths, an attached
// debugger the loop's top.
#define VM_FAST_NEXT                                                                                          \
    if (g_VMDebugActive)                                                                                      \
        continue;                                                                                             \
    pc = r.pc;                                                                                                \
    goto* kLabels[r.kinds[pc >> 2]];

#define VM_FAST_LABEL(kind)                                                                                  \
    fast_##kind : at = r.code + pc;                                                                           \
    memcpy(&word, at, 4);                                                                                     \
    fast = VMFast::RunKind<kind, false>(word, sp, at + 4, r, ctx);                                            \
    if (fast == nullptr)                                                                                      \
        goto other;                                                                                           \
    sp = fast;                                                                                                \
    VM_FAST_NEXT

// `kinds`: the code's table of kinds when the caller has it at hand (made and current), else
// nullptr and the loop looks it up.
uint8_t* RunLoop(VMContext* ctx, uint8_t* sp, const uint8_t* kinds)
{
    static void* const kLabels[] = {
        &&none,    &&fast_1,  &&fast_2,  &&fast_3,  &&fast_4,  &&fast_5,  &&fast_6,  &&fast_7,  &&fast_8,
        &&fast_9,  &&fast_10, &&fast_11, &&fast_12, &&fast_13, &&fast_14, &&fast_15, &&fast_16, &&fast_17,
        &&fast_18, &&fast_19, &&fast_20, &&fast_21, &&fast_22, &&fast_23, &&fast_24, &&fast_25,
        &&fast_call, &&fast_ret,   &&fast_28,
        &&end,     &&fused,
    };
    static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == VM_FAST_FUSED + 1);
    VMRegisters r;
    VM_SwitchRegisters(ctx, &r, kinds, g_VMCodeGeneration);
    uint32_t pc = 0;
    const uint8_t* at = nullptr;
    uint32_t word = 0;
    uint8_t* fast = nullptr;
    uint8_t next = 0;
    VMFusedAnswer answer{nullptr, 0};
    for (;;) {
        while (r.pc < r.codeLength) {
            if (g_VMDebugActive) {
                ctx->pc = r.pc;
                VM_DebugCheck(ctx);
                VM_LoadRegisters(ctx, &r);
            }
            pc = r.pc;
            at = r.code + pc;
            memcpy(&word, at, 4);
            // Stepping in the debugger stops between any two instructions, and code without a
            // table has nothing checked: every instruction by the other paths then.
            if (g_VMDebugActive || r.kinds == nullptr)
                goto other;
            goto* kLabels[r.kinds[pc >> 2]];

            VM_FAST_LABEL(1)
            VM_FAST_LABEL(2)
            VM_FAST_LABEL(3)
            VM_FAST_LABEL(4)
            VM_FAST_LABEL(5)
            VM_FAST_LABEL(6)
            VM_FAST_LABEL(7)
            VM_FAST_LABEL(8)
            VM_FAST_LABEL(9)
            VM_FAST_LABEL(10)
            VM_FAST_LABEL(11)
            VM_FAST_LABEL(12)
            VM_FAST_LABEL(13)
            VM_FAST_LABEL(14)
            VM_FAST_LABEL(15)
            VM_FAST_LABEL(16)
            VM_FAST_LABEL(17)
            VM_FAST_LABEL(18)
            VM_FAST_LABEL(19)
            VM_FAST_LABEL(20)
            VM_FAST_LABEL(21)
            VM_FAST_LABEL(22)
            VM_FAST_LABEL(23)
            VM_FAST_LABEL(24)
            VM_FAST_LABEL(25)
            VM_FAST_LABEL(28)
            // A call or a return changes the code: one without a table goes on by the loop's top.
            fast_call : at = r.code + pc;
            memcpy(&word, at, 4);
            fast = VMFastCall::Call(word, sp, at + 4, r, ctx);
            if (fast == nullptr)
                goto other;
            sp = fast;
            if (r.kinds == nullptr)
                continue;
            VM_FAST_NEXT
            fast_ret : fast = VMFastCall::Ret(sp, r, ctx);
            if (fast == nullptr) {
                at = r.code + pc;
                memcpy(&word, at, 4);
                goto other;
            }
            sp = fast;
            if (r.kinds == nullptr)
                continue;
            VM_FAST_NEXT

        end:
            continue;

        fused:
            // Fused statements run out of line; one that declines runs by its own kind.
            answer = VM_RunFused(sp, r, ctx);
            sp = answer.sp;
            next = static_cast<uint8_t>(answer.next);
            if (next == VM_FUSED_RELOAD) {
                VM_LoadRegisters(ctx, &r);
                continue;
            }
            if (next != VM_FUSED_GO_ON) {
                pc = r.pc;
                goto* kLabels[next];
            }
            VM_FAST_NEXT

        none:
            at = r.code + pc;
            memcpy(&word, at, 4);
            goto other;

        other:
            // No fast path, or it declined: the word with its operand size from its type.
            r.pc = pc;
            const uint8_t opcode = static_cast<uint8_t>(word >> 24);
            const uint32_t operandSize = VM_WordOperandBytes(word);
            if (operandSize > r.codeLength - pc - 4) {
                ctx->pc = pc + 4;
                ctx->operandSize = 0;
                VM_RuntimeError(ctx, "Malformed code... %s: the operand at %u lies past the end of the code", ctx->name,
                                pc);
                VM_LoadRegisters(ctx, &r);
                break;
            }
            r.pc = pc + 4 + operandSize;
            fast = opcode == VM_OP_PUSH ? VMFast::AppendToText(word, sp, at + 4, r) : nullptr;
            if (fast != nullptr) {
                sp = fast;
                continue;
            }
            sp = RunHandler(word, sp, at + 4, operandSize, &r, ctx);
        }
        ctx->pc = r.pc;
        if (ctx->callDepth <= 0 || ctx->failed)
            return sp;
        sp = VM_EndOfScript(ctx, sp);
        VM_LoadRegisters(ctx, &r);
    }
}

#undef VM_FAST_LABEL
#undef VM_FAST_NEXT

// The item left on top becomes the result when it is a whole variable of the run's own items
// (above the state of a with block that exit left open).
void DeliverResult(VMContext* ctx, uint8_t* sp, ScriptValue* result)
{
    if (ctx->frame - sp < static_cast<ptrdiff_t>(VM_VAR_ITEM_SIZE))
        return;
    const ScriptValue* item = VM_Var(sp);
    if (item->Kind() > VALUE_PTR)
        return;
    memcpy(static_cast<void*>(result), item, sizeof(ScriptValue));
}

// A position in code for the error report: the line and its text by the line table.
ErrorCodePlace PlaceOf(const char* name, const VMBuffer* lineTable, const char* source, uint32_t offset)
{
    ErrorCodePlace place;
    place.name = name != nullptr ? name : "";
    place.hasLineTable = lineTable != nullptr && lineTable->data != nullptr && lineTable->size >= 8;
    if (!place.hasLineTable)
        return place;
    VMLineRecord record;
    const VMLineRecord* found = VMBuffer_FindLine(lineTable, offset, &record) ? &record : nullptr;
    place.line = VM_GetSourceLine(found, source, &place.name);
    place.lineText = VM_GetSourceLineText(found, source);
    return place;
}

// A run of a setup nested in its own takes a context of its own (out of line: the usual run's
// frame holds no second setup).
[[gnu::noinline]] bool RunNestedSetup(const CVMRunSetup& setup, CGameInstance* self, CGameInstance* other,
                                      ScriptValue* result)
{
    CVMRunSetup own;
    own.PrepareAs(setup);
    return VM_ExecuteSetup(&own, self, other, result);
}

bool FillErrorState(ErrorVMState* state)
{
    const VMContext* ctx = s_current;
    if (ctx == nullptr)
        return false;
    // The instruction being executed: the pc has moved past it.
    const uint32_t executing = ctx->pc >= 4 + ctx->operandSize ? ctx->pc - 4 - ctx->operandSize : 0;
    state->current = PlaceOf(ctx->name, ctx->lineTable, ctx->sourceText, executing);
    state->callDepth = ctx->callDepth;
    state->locals = ctx->locals;
    state->self = ctx->self;
    state->frames.clear();
    CVMFrameWalk walk(ctx);
    for (const VMCallFrame* frame = walk.Next(); frame != nullptr; frame = walk.Next()) {
        // The frame's pc follows the call instruction (a word and its 4-byte operand).
        const uint32_t call = frame->pc >= 8 ? frame->pc - 8 : 0;
        state->frames.push_back(PlaceOf(frame->name, frame->lineTable, frame->sourceText, call));
    }
    return true;
}

}  // namespace

void VM_Init()
{
    VM_ClearBreakpoints();
    VM_ForgetArgumentRows();
    Error_SetVMStateProvider(FillErrorState);
}

void VM_Free()
{
    VM_StackFreeAll();
    VM_FreeLocalsPool();
    VM_ForgetShuffles();
    VM_ClearBreakpoints();
    VM_ForgetArgumentRows();
}

VMContext* VM_CurrentContext()
{
    return s_current;
}

uint8_t* VM_StepByHandler(VMContext* ctx, uint8_t* sp)
{
    if (g_VMDebugActive) {
        VM_DebugCheck(ctx);
        if (ctx->pc >= ctx->codeLength)
            return sp;
    }
    uint32_t word = 0;
    memcpy(&word, ctx->code + ctx->pc, 4);
    return VM_DispatchAt(ctx, sp, word, ctx->pc);
}

uint8_t* VM_DispatchAt(VMContext* ctx, uint8_t* sp, uint32_t word, uint32_t at)
{
    const uint32_t operandSize = VM_WordOperandBytes(word);
    ctx->pc = at + 4;
    ctx->operandSize = 0;
    if (operandSize > ctx->codeLength - at - 4) {
        VM_RuntimeError(ctx, "Malformed code... %s: the operand at %u lies past the end of the code", ctx->name, at);
        return sp;
    }
    ctx->pc += operandSize;
    ctx->operandSize = operandSize;
    sp = s_dispatch[word >> 24](word, sp, ctx->code + at + 4, ctx);
    s_current = ctx;
    return sp;
}

uint8_t* VM_Dispatch(uint32_t word, uint8_t* sp, const uint8_t* operand, VMContext* ctx)
{
    return s_dispatch[word >> 24](word, sp, operand, ctx);
}

void VM_LendLocalsToNextRun(CVariableList* locals)
{
    s_lentLocals = locals;
}

bool VM_Execute(const char* name, CGameInstance* self, CGameInstance* other, VMBuffer* code, ScriptValue* result,
                VMBuffer* lineTable, const char* sourceText)
{
    CVMRunSetup setup(name, code, lineTable, sourceText);
    return VM_ExecuteSetup(&setup, self, other, result);
}

bool VM_ExecuteSetup(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, ScriptValue* result)
{
    if (setup->Running())
        return RunNestedSetup(*setup, self, other, result);
    CVariableList* const lent = s_lentLocals;
    if (lent != nullptr)
        s_lentLocals = nullptr;
    if (g_Options.trace)
        DebugConsole.Output("script = %s\n", setup->Name());
    if (!setup->Runnable())
        return true;
    // The game is being ended: no code starts any more.
    if (Code_StopRequested())
        return false;

    uint32_t stackSize = 0;
    uint8_t* block = VM_StackBlock(s_runLevel, &stackSize);
    if (block == nullptr) {
        VMContext failed;
        failed.name = setup->Name();
        failed.stackLevel = s_runLevel;
        failed.stackSize = stackSize;
        VM_RuntimeError(&failed, "Stack overflow... %s: code runs nested deeper than %d", setup->Name(),
                        VM_MAX_RUN_NESTING);
        return false;
    }
    VMContext& ctx = setup->BeginRun(block, stackSize, s_runLevel, self, other);
    VMContext* const outer = s_current;
    s_current = &ctx;
    const uint8_t* kinds = setup->Kinds();
    ctx.locals = lent != nullptr ? lent : VM_CodeTakesLocals(setup->Buffer(), kinds) ? VM_AllocLocals() : nullptr;
    const int32_t argumentCount = g_ArgumentCount;

    ++s_runLevel;
    uint8_t* sp = RunLoop(&ctx, ctx.frame, kinds);
    --s_runLevel;

    // Only a run-time error or a stop leaves script calls open, and items on the stack.
    if (ctx.failed)
        VM_ReleaseStoppedItems(&ctx, sp);
    if (ctx.callDepth > 0)
        VM_UnwindCalls(&ctx, sp);
    if (result != nullptr && !ctx.failed)
        DeliverResult(&ctx, sp, result);
    if (ctx.withDepth > 0)
        VM_CloseWithBlocks(&ctx);
    g_ArgumentCount = argumentCount;
    if (ctx.locals != nullptr && lent == nullptr)
        VM_ReleaseLocals();
    // A nested run gives the machine back to the run it was started from.
    s_current = outer;
    const bool failed = ctx.failed;
    setup->EndRun();
    return !failed;
}
