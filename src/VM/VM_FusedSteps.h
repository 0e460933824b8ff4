// The longer steps of fused statements (VM_Fused.h), for the dispatch loop (VM_Run.cpp): calls
// and returns between code units, the items a call leaves, and the builtin variables read by a
// getter or stored by a setter, which call out.
#pragma once

#include <bit>
#include <cstdint>

#include "VM/VM_Call.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Fused.h"
#include "VM/VM_Stack.h"
#include "Value/Value_Epsilon.h"

// How a step that may call out ended: done without calling out (the places found stand), done
// after calling out (the places are forgotten), declined, or the registers are to be taken again
// from the context (a debugger attached or the code tables changed; its pc is where it goes on).
enum class VMFusedEnd : uint8_t { Done, CalledOut, Declined, Reload };

// The elements that are not reals which LOAD_ELEMENT_VALUE read for its statement's spill, as
// views of the elements (nothing is owned or copied here): bit k of `mask` says register k's value
// is `values[k]`. Between the read and the spill only ops that compute or decline run, so the
// elements stay as they were read. The spill writes each as push.v would have pushed it, a copy,
// or lends it without one to a builtin that only reads its arguments; a statement that declines
// drops them.
struct VMFusedCarried {
    ScriptValue values[VM_FUSED_REGISTERS];
    uint32_t mask = 0;

    // The spill `op`'s operands written below sp (VM_FusedWriteOperands), the carried values in
    // their registers' places; nothing is carried after. Answers the stack pointer past them.
    uint8_t* Write(const VMFusedOp& op, const double* reg, uint8_t* sp);
    // The statement declined.
    void Drop() { mask = 0; }
    // Register k's value lent to a builtin that only reads it, into `to`: a view of the element,
    // marked as owning nothing.
    void Lend(int32_t k, ScriptValue* to) const
    {
        *to = values[k];
        to->flags = VM_ITEM_LENT;
    }
};

// Writes the first `count` operands below sp as the stack holds them for the instruction, deepest
// first, by their `types` (4 bits each): a variable holding a real (or a copy of the value
// `carried` holds for its register, lent without a copy for the registers in `lent`), a real, or
// an integer (which the register holds exactly). Answers the stack pointer past them.
uint8_t* VM_FusedWriteOperands(uint32_t types, int32_t count, const double* reg, uint8_t* sp,
                               const VMFusedCarried* carried = nullptr, uint32_t lent = 0);

// The first `below` operands of the op (which writes `op.left`, `op.word` bytes of them) below
// sp, as VM_FusedWriteOperands writes them: here when every operand is a variable (the common
// case). Answers the stack pointer `gap` bytes past them, where the caller puts what follows.
[[gnu::always_inline]] inline uint8_t* VM_FusedWriteBelow(const VMFusedOp& op, int32_t below, const double* reg,
                                                          uint8_t* sp, uint32_t gap)
{
    if (op.word != op.left * VM_VAR_ITEM_SIZE)
        return VM_FusedWriteOperands(op.operandWord, below, reg, sp) - gap;
    for (int32_t k = 0; k < below; ++k) {
        sp -= VM_VAR_ITEM_SIZE;
        VM_StoreVarReal(sp, reg[k]);
    }
    return sp - gap;
}

// A builtin variable read as push.v reads it (its getter's error names the op's instruction),
// into `*read` when it holds a real.
VMFusedEnd VM_FusedReadByGetter(const VMFusedOp& op, VMRegisters& r, VMContext* ctx, double* read);

// LOAD_BUILTIN: a float field of self or a row's reader read in place, which calls nothing out,
// else by the getter. The items the statement took go back to the stack when the registers are
// to be taken again.
[[gnu::always_inline]] inline VMFusedEnd VM_FusedLoadBuiltin(const VMFusedOp& op, double* reg, uint8_t*& sp,
                                                             VMRegisters& r, VMContext* ctx)
{
    const BuiltinVariable* row = Variable_GetBuiltIn(static_cast<int32_t>(op.operandWord & VM_VAR_ID_MASK));
    if (VMFast::ReadBuiltinInPlace(row, r.self, &reg[op.target]))
        return VMFusedEnd::Done;
    const uint32_t taken = op.taken;
    const VMFusedEnd end = VM_FusedReadByGetter(op, r, ctx, &reg[op.target]);
    if (end == VMFusedEnd::Reload)
        sp -= taken;
    return end;
}

// The store of a builtin variable of self: in place by its row's writer, else by its setter; a
// store the setter refuses is the pop's handler's again, which reports it (Reload).
VMFusedEnd VM_FusedStoreBuiltin(const VMFusedOp& op, double stored, uint8_t* sp, VMRegisters& r, VMContext* ctx);

// The items a call left, each a real, taken off the running call's own stack into the first
// registers; false (nothing taken) when one is not.
[[gnu::always_inline]] inline bool VM_FusedTake(const VMFusedOp& op, double* reg, uint8_t*& sp, const VMRegisters& r)
{
    if (r.floor - sp < static_cast<ptrdiff_t>(op.word))
        return false;
    uint8_t* item = sp + op.word;
    if (op.word == op.left * VM_VAR_ITEM_SIZE) {
        // Only variables take 16 bytes: every item is one (the common case).
        for (int32_t k = 0; k < op.left; ++k) {
            item -= VM_VAR_ITEM_SIZE;
            const ScriptValue* held = VM_Var(item);
            if (held->kind != VALUE_REAL)
                return false;
            reg[k] = held->real;
        }
        sp += op.word;
        return true;
    }
    uint32_t types = op.operandWord;
    for (int32_t k = 0; k < op.left; ++k, types >>= 4) {
        const uint32_t type = types & 0xF;
        if (type == VM_TYPE_VAR) {
            item -= VM_VAR_ITEM_SIZE;
            const ScriptValue* held = VM_Var(item);
            if (held->kind != VALUE_REAL)
                return false;
            reg[k] = held->real;
        } else {
            item -= VM_SLOT_SIZE;
            reg[k] = type == VM_TYPE_DOUBLE ? VM_LoadDouble(item) : VM_LoadInt(item);
        }
    }
    sp += op.word;
    return true;
}

// Whether the call op may enter its callee here: the callee resolves at the running unit
// generation (a callee run in its caller's registers then gets its ops' `labels`), and there is no
// error to report, no stack to grow, no game being ended, no tracing (those are the call's own
// kind's).
[[gnu::always_inline]] inline bool VM_FusedCallReady(VMFusedCallee& callee, const VMFusedOp& op, const uint8_t* sp,
                                                    const VMRegisters& r, const VMContext* ctx,
                                                    void* const* labels)
{
    if (callee.generation != g_VMUnitGeneration) [[unlikely]] {
        if (!VM_FusedResolveCallee(&callee, op))
            return false;
        for (VMFusedOp& leafOp : callee.leaf)
            leafOp.label = labels[leafOp.opcode];
    }
    const uint8_t* arguments = sp - op.word;
    return ctx->callDepth < VM_MAX_CALL_DEPTH && !g_Options.trace && !Code_StopRequested() &&
           arguments + op.right * VM_VAR_ITEM_SIZE - r.base >= static_cast<ptrdiff_t>(VM_CALL_FRAME_SIZE);
}

// A leaf's guard, whose comparison `holds` or not: where the call goes on. When it holds, its
// leaf (the op after it); when it does not, the callee's statement past its comparison (`jumpOp`),
// to be entered there; either way its branch word counted as the callee would count it. nullptr
// when the callee is to be entered at its start, which compares and counts itself: the count
// would pump, or no statement follows the comparison.
[[gnu::always_inline]] inline const VMFusedOp* VM_FusedGuardPast(const VMFusedOp& op, bool holds)
{
    if (VM_NextBranchPumps())
        return nullptr;
    if (holds) {
        VM_CountQuietBranch();
        return &op + 1;
    }
    if (op.jumpOp == nullptr)
        return nullptr;
    VM_CountQuietBranch();
    return op.jumpOp;
}

// Enters the callee of the call op as the call's own fast path would: the arguments go from their
// registers straight into the argument slots, and the frame lies where they would have lain,
// below the operands under them. The registers become the callee's (the stack block and self
// stay the caller's). Answers the callee's stack pointer.
[[gnu::always_inline]] inline uint8_t* VM_FusedEnter(const VMFusedCallee& callee, const VMFusedOp& op,
                                                     VMFusedCode* fused, const double* reg, uint8_t* sp,
                                                     VMRegisters& r, VMContext* ctx)
{
    const int32_t below = op.left - op.right;
    sp = VM_FusedWriteBelow(op, below, reg, sp, VM_CALL_FRAME_SIZE);
    ctx->pc = op.next;
    ctx->operandSize = 4;
    VMCallFrame* frame =
        VM_PushRealCallFrame(ctx, sp, *callee.unit, op.right, &reg[below], callee.usesLocals || g_VMDebugActive);
    frame->kinds = r.kinds;
    frame->kindsGeneration = r.kindsGeneration;
    frame->resumeCode = fused;
    frame->resumeOp = op.nextOp;
    r.kinds = callee.kinds;
    r.kindsGeneration = g_VMCodeGeneration;
    r.code = callee.unit->code;
    r.codeLength = callee.unit->codeLength;
    r.floor = sp;
    r.locals = ctx->locals;
    r.pc = 0;
    return sp;
}

// Where a return goes on: the caller's stack pointer, and the first op of the caller's statement
// after the call with its code, or nullptr when the caller goes on from its pc by its table.
struct VMFusedResume {
    uint8_t* sp;
    VMFusedCode* fused;
    const VMFusedOp* op;
};

// A real result of the builtin a spill calls, taken on as the spill's `right` says: dropped, or into
// the register after those the TAKE would fill, past the TAKE. The items the call leaves are
// written below sp too (its operands below the arguments, then the result): an op past the TAKE
// that declines gives them back to the stack by moving the stack pointer over them.
[[gnu::always_inline]] inline VMFusedEnd VM_FusedRealResult(const VMFusedOp& op, int32_t below, double real,
                                                            double* reg, uint8_t* sp, VMFusedResume* after)
{
    if (op.right == VM_FUSED_BUILTIN_DROPPED) {
        *after = {sp, nullptr, op.nextOp};
        return VMFusedEnd::Done;
    }
    VM_StoreVarReal(VM_FusedWriteBelow(op, below, reg, sp, VM_VAR_ITEM_SIZE), real);
    reg[below] = real;
    *after = {sp, nullptr, op.nextOp + 1};
    return VMFusedEnd::Done;
}

// The call of a spill's builtin made by the statement itself, when the builtin only reads its
// arguments (BuiltinEntry::onlyReads: it calls no code, so the places found stand) and nothing
// watches calls: the arguments are handed over from the registers (carried elements lent) to its
// quick form (BuiltinEntry::quick) when it has one, else (or when that leaves it) to its handler,
// and the code after the call goes on as the spill's `right` says, at `after->op` with the stack pointer
// `after->sp`. Done: a real result is in the register after those the TAKE would fill, past the
// TAKE (the items the call leaves written below sp, as a decline gives them back), or a dropped
// result was released (`after->op` the statement past the popz.v, nullptr: the position `next` by
// its kind). CalledOut: a result that is not a real is on the stack for the TAKE, which declines.
// Reload: an error ended the game, and the run, at the call. Declined: the call was not made, the
// spill writes its operands. Inline: out of line, the arguments and where the code goes on pass
// through memory, which costs a map lookup a tenth of its machine instructions.
[[gnu::always_inline]] inline VMFusedEnd VM_FusedCallBuiltin(const VMFusedOp& op, double* reg, VMFusedCarried& carried,
                                                             uint8_t* sp, VMContext* ctx, VMFusedResume* after)
{
    const int32_t count = op.slot;
    const int32_t below = op.left - count;
    BuiltinEntry* entry = op.builtin;
    if (op.builtinGeneration != g_BuiltinGeneration) [[unlikely]]
        entry = VM_ReadingBuiltin(op.callee, count);
    // A carried element below the arguments goes to the stack as a copy: the spill's to write.
    if (entry == nullptr || (carried.mask & ((1u << below) - 1)) != 0 || g_Options.trace || Code_StopRequested() ||
        Profiler::IsEnabled())
        return VMFusedEnd::Declined;
    // As the call finds them on the stack: the first argument is the last operand pushed. Each
    // register as a real, then the carried elements over theirs.
    ScriptValue arguments[CODE_ARGUMENT_SLOTS];
    const double* last = &reg[op.left - 1];
    for (int32_t j = 0; j < count; ++j)
        arguments[j] = ScriptValue::Real(last[-j]);
    for (uint32_t lent = carried.mask & ((1u << op.left) - 1); lent != 0; lent &= lent - 1) {
        const int32_t k = std::countr_zero(lent);
        carried.Lend(k, &arguments[op.left - 1 - k]);
    }
    carried.mask = 0;
    g_CurrentBuiltin = entry;
    double quick = 0.0;
    if (entry->quick != nullptr && entry->quick(arguments, count, &quick))
        return VM_FusedRealResult(op, below, quick, reg, sp, after);
    ctx->pc = op.pcAfter + 8;  // past the call, where its errors point
    ctx->operandSize = 4;
    ScriptValue result = ScriptValue::Real(0.0);
    entry->handler(&result, ctx->self, ctx->other, count, arguments);
    const bool stopped = VM_BuiltinEndedGame(&result);
    if (!stopped && result.kind == VALUE_REAL)
        return VM_FusedRealResult(op, below, result.real, reg, sp, after);
    if (!stopped && op.right == VM_FUSED_BUILTIN_DROPPED) {
        if (VM_ItemOwns(&result))
            ScriptValue::Free(&result);
        *after = {sp, nullptr, op.nextOp};
        return VMFusedEnd::Done;
    }
    // The items the call leaves, its operands below the arguments and then its result, on the
    // stack for the TAKE, which declines.
    uint8_t* const items = VM_FusedWriteBelow(op, below, reg, sp, VM_VAR_ITEM_SIZE);
    memcpy(static_cast<void*>(items), &result, sizeof(ScriptValue));
    if (stopped) {
        *after = {items, nullptr, nullptr};
        VM_EndRun(ctx);
        return VMFusedEnd::Reload;
    }
    *after = {items, nullptr, op.nextOp};
    return VMFusedEnd::CalledOut;
}

// ret.v of a real inside a script call with no with block open: the caller's state comes back as
// ret's own fast path gives it back, with the registers.
[[gnu::always_inline]] inline VMFusedResume VM_FusedReturn(double real, VMRegisters& r, VMContext* ctx)
{
    const auto* frame = reinterpret_cast<const VMCallFrame*>(ctx->frame);
    const uint8_t* kinds = frame->kinds;
    const uint32_t generation = frame->kindsGeneration;
    VMFusedCode* resumeCode = frame->resumeCode;
    const VMFusedOp* resumeOp = frame->resumeOp;
    ScriptValue result;
    result.real = real;
    result.flags = 0;
    result.kind = VALUE_REAL;
    uint8_t* sp = VM_PopCallFrame(ctx, result);
    if (kinds == nullptr || generation != g_VMCodeGeneration) [[unlikely]] {
        VM_SwitchRegisters(ctx, &r, kinds, generation);
        return {sp, nullptr, nullptr};
    }
    // The caller's registers (the stack block and self are the callee's too).
    r.kinds = kinds;
    r.kindsGeneration = generation;
    r.code = ctx->code;
    r.codeLength = ctx->codeLength;
    r.floor = ctx->frame;
    r.locals = ctx->locals;
    r.pc = ctx->pc;
    return {sp, resumeCode, resumeOp};
}

// A callee run in its caller's registers returns: the result in register `left` joins the
// caller's first `target` registers as the items the call leaves, written where they would lie
// (the statement taking them gives them back if it declines). True when that statement's TAKE
// follows; else they stay on the stack, below `sp` as answered.
[[gnu::always_inline]] inline bool VM_FusedLeafReturn(const VMFusedOp& op, double* reg, uint8_t*& sp)
{
    const int32_t items = op.target + 1;
    // The result is written from the value read, not read again from its register: a loop that
    // sums what it calls waits for each read of a value just written.
    const double result = reg[op.left];
    reg[op.target] = result;
    for (int32_t k = 0; k < op.target; ++k)
        VM_StoreVarReal(sp - static_cast<uint32_t>(k + 1) * VM_VAR_ITEM_SIZE, reg[k]);
    VM_StoreVarReal(sp - static_cast<uint32_t>(items) * VM_VAR_ITEM_SIZE, result);
    if (op.nextOp->opcode == VM_FUSED_TAKE)
        return true;
    sp -= static_cast<uint32_t>(items) * VM_VAR_ITEM_SIZE;
    return false;
}
