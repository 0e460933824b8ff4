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
#include "VM/VM_CodeKinds.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_Format.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Run.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Lines.h"
#include "VM/VM_Locals.h"
#include "VM/VM_RunSetup.h"
#include "VM/VM_Shuffle.h"
#include "VM/VM_Stack.h"
#include "VM/VM_StackRelease.h"
#include "Base/Base_CommandLineOptions.h"
#include "Support/Support_ShownText.h"

const VMUnitView g_VMNoUnit;

namespace {

VMContext* s_current = nullptr;
CVariableList* s_lentLocals = nullptr;  // the next run's locals, lent by the debugger
int32_t s_runLevel = 0;

uint8_t* UnknownOpcode(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    VM_RuntimeError(ctx, "Malformed code... %s: unknown opcode 0x%02x at %u", ctx->unit->name, word >> 24, ctx->pc - 4);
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
    state->current = PlaceOf(ctx->unit->name, ctx->unit->lineTable, ctx->unit->sourceText, executing);
    state->callDepth = ctx->callDepth;
    state->locals = ctx->locals;
    state->self = ctx->self;
    state->frames.clear();
    CVMFrameWalk walk(ctx);
    for (const VMCallFrame* frame = walk.Next(); frame != nullptr; frame = walk.Next()) {
        // The frame's pc follows the call instruction (a word and its 4-byte operand).
        const uint32_t call = frame->pc >= 8 ? frame->pc - 8 : 0;
        state->frames.push_back(PlaceOf(frame->unit->name, frame->unit->lineTable, frame->unit->sourceText, call));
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

uint8_t* VM_DispatchAt(VMContext* ctx, uint8_t* sp, uint32_t word, uint32_t at)
{
    const uint32_t operandSize = VM_WordOperandBytes(word);
    ctx->pc = at + 4;
    ctx->operandSize = 0;
    if (operandSize > ctx->codeLength - at - 4) {
        VM_RuntimeError(ctx, "Malformed code... %s: the operand at %u lies past the end of the code", ctx->unit->name,
                        at);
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

namespace {

// VM_ExecuteSetup, handing the run on to the instances `each` hands over (nullptr: none).
bool ExecuteSetup(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, ScriptValue* result,
                  VMRunEach* each)
{
    if (setup->Running())
        return RunNestedSetup(*setup, self, other, result);
    CVariableList* const lent = s_lentLocals;
    if (lent != nullptr)
        s_lentLocals = nullptr;
    if (g_Options.trace)
        DebugConsole.Output("script = %s\n", Support_ShownText(setup->Name()).c_str());
    if (!setup->Runnable())
        return true;
    // The game is being ended: no code starts any more.
    if (Code_StopRequested())
        return false;

    uint32_t stackSize = 0;
    uint8_t* block = VM_StackBlock(s_runLevel, &stackSize);
    if (block == nullptr) {
        VMContext failed;
        failed.unit = &setup->Unit();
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
    // A run with lent locals (a debugger's watch) is not handed on.
    if (each != nullptr)
        each->argumentCount = argumentCount;
    ctx.each = lent == nullptr ? each : nullptr;

    ++s_runLevel;
    uint8_t* sp = VM_RunCode(&ctx, ctx.frame, kinds);
    --s_runLevel;
    ctx.each = nullptr;  // `each` lives in the caller's frame; the context outlives the run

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

}  // namespace

bool VM_ExecuteSetup(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, ScriptValue* result)
{
    return ExecuteSetup(setup, self, other, result, nullptr);
}

bool VM_ExecuteSetupEach(CVMRunSetup* setup, CGameInstance* self, CGameInstance* other, ScriptValue* result,
                         VMNextInstance next, void* user)
{
    VMRunEach each;
    each.next = next;
    each.user = user;
    return ExecuteSetup(setup, self, other, result, &each);
}

uint8_t* VM_NextRun(VMContext* ctx, uint8_t* sp, VMRegisters* r)
{
    const VMRunEach* each = ctx->each;
    // What a run of its own would check before it starts, or leave to its caller to close.
    if (ctx->withDepth > 0 || g_Options.trace || g_VMDebugActive || Code_StopRequested())
        return nullptr;
    const VMNextRunOf next = each->next(each->user);
    if (next.self == nullptr)
        return nullptr;
    if (ctx->frame - sp >= static_cast<ptrdiff_t>(VM_VAR_ITEM_SIZE)) {
        ScriptValue left = ScriptValue::Real(0.0);
        DeliverResult(ctx, sp, &left);
        if (left.Kind() != VALUE_REAL)
            ScriptValue::Free(&left);
    }
    g_ArgumentCount = each->argumentCount;
    // The next run's locals start empty, as a run of its own takes them.
    if (ctx->locals != nullptr) {
        VM_ReleaseLocals();
        ctx->locals = VM_AllocLocals();
    }
    ctx->self = next.self;
    ctx->other = next.other;
    ctx->pc = 0;
    ctx->operandSize = 0;
    ctx->stopAt = 0;
    // The run ended in the unit it starts again: only what differs is taken again, unless the
    // code tables were made again meanwhile.
    if (r->code == ctx->code && r->kindsGeneration == g_VMCodeGeneration) {
        r->self = next.self;
        r->locals = ctx->locals;
        r->floor = ctx->frame;
        r->pc = 0;
    } else {
        VM_LoadRegisters(ctx, r);
    }
    return ctx->frame;
}
