// The out-of-line steps of fused statements (VM_FusedSteps.h): the builtin variables that call
// out, the operands written back for an instruction not taken, and the giving up of statements
// that keep declining.
#include <cstring>

#include "VM/VM_CodeKinds.h"
#include "VM/VM_Debug.h"
#include "VM/VM_FusedSteps.h"
#include "VM/VM_Operand.h"
#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Stop.h"
#include "Services/Debug.h"

namespace {

// A store its setter refused: the pop's handler stores again, with the value on the stack as the
// instruction finds it there, and reports the refusal (as after the pop's own fast path).
void StoreByHandler(uint32_t word, uint32_t pcAfter, double value, uint8_t* sp, const VMRegisters& r, VMContext* ctx)
{
    const uint8_t type = VM_WordSecondType(word);
    uint8_t* item = sp - g_VMStackItemSize[type];
    if (type == VM_TYPE_VAR)
        VM_StoreVarReal(item, value);
    else if (type == VM_TYPE_DOUBLE)
        VM_StoreDouble(item, value);
    else
        VM_StoreInt(item, static_cast<int32_t>(value));  // an integer constant, exactly
    ctx->pc = pcAfter;
    ctx->operandSize = 4;
    VM_Dispatch(word, item, r.code + pcAfter - 4, ctx);
}

}  // namespace

uint8_t* VM_FusedWriteOperands(uint32_t types, int32_t count, const double* reg, uint8_t* sp,
                               const VMFusedCarried* carried, uint32_t lent)
{
    const uint32_t held = carried != nullptr ? carried->mask : 0;
    uint8_t* item = sp;
    for (int32_t k = 0; k < count; ++k, types >>= 4) {
        const uint32_t type = types & 0xF;
        if (type == VM_TYPE_VAR) {
            item -= VM_VAR_ITEM_SIZE;
            ScriptValue* value = VM_Var(item);
            if ((held & (1u << k)) == 0) {
                VM_StoreVarReal(item, reg[k]);
            } else if ((lent & (1u << k)) != 0) {
                carried->Lend(k, value);
            } else {
                *value = ScriptValue::Real(0.0);
                ScriptValue::Copy(value, &carried->values[k]);
            }
        } else if (type == VM_TYPE_DOUBLE) {
            item -= VM_SLOT_SIZE;
            VM_StoreDouble(item, reg[k]);
        } else {
            item -= VM_SLOT_SIZE;
            VM_StoreInt(item, static_cast<int32_t>(reg[k]));
        }
    }
    return item;
}

uint8_t* VMFusedCarried::Write(const VMFusedOp& op, const double* reg, uint8_t* sp)
{
    // The builtin the spill's instruction calls takes the top `slot` operands as its arguments;
    // the call is sure to reach it (it has a handler and enough arguments) before it is lent any.
    uint32_t lent = 0;
    if (mask != 0 && op.callee >= 0) {
        const BuiltinEntry* entry = Code_Function_Get(op.callee);
        if (VM_BuiltinTakes(entry, op.slot) && entry->onlyReads) {
            const int32_t first = op.left > op.slot ? op.left - op.slot : 0;
            lent = ((1u << op.left) - 1) & ~((1u << first) - 1);
        }
    }
    uint8_t* const bottom = VM_FusedWriteOperands(op.operandWord, op.left, reg, sp, this, lent);
    mask = 0;
    return bottom;
}

namespace {

// Declines closer together than this many branch words count as a streak; a streak this long
// gives the statement up. A loop's statement that declines on every pass gives up within a few
// dozen passes, while one declining now and then (at a pump every 4096 branch words) never does.
constexpr uint32_t kStreakBranches = 64;
constexpr uint8_t kStreakToGiveUp = 32;

}  // namespace

void VM_FusedDeclined(VMFusedCode* fused, uint8_t* kinds, uint32_t start)
{
    const size_t at = start >> 2;
    if (at >= fused->statementAt.size() || fused->statementAt[at] < 0)
        return;
    const uint32_t now = VM_BranchCount();
    const bool close = now - fused->lastDecline[at] < kStreakBranches;
    fused->lastDecline[at] = now;
    uint8_t& streak = fused->declineStreak[at];
    streak = close ? static_cast<uint8_t>(streak + 1) : 0;
    if (streak < kStreakToGiveUp)
        return;
    // Statements going on to this one still enter it and leave at once by its kind (a step that
    // hands its variable to a comparison still runs the comparison, which then holds a real).
    VMFusedOp& first = fused->ops[static_cast<size_t>(fused->statementAt[at])];
    kinds[at] = first.originalKind;
    first.opcode = VM_FUSED_GIVEN_UP;
    fused->threaded = false;
}

namespace {

// After a call out: an attached debugger or new code tables take the registers again at `resume`.
VMFusedEnd CalledOut(const VMRegisters& r, VMContext* ctx, uint32_t resume)
{
    if (g_VMDebugActive || r.kindsGeneration != g_VMCodeGeneration) {
        ctx->pc = resume;
        return VMFusedEnd::Reload;
    }
    return VMFusedEnd::CalledOut;
}

}  // namespace

VMFusedEnd VM_FusedReadByGetter(const VMFusedOp& op, VMRegisters& r, VMContext* ctx, double* read)
{
    // Into an item of our own: the getter's error names this instruction.
    const auto id = static_cast<int32_t>(op.operandWord & VM_VAR_ID_MASK);
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    alignas(16) uint8_t item[VM_VAR_ITEM_SIZE];
    const uint32_t start = op.start;
    r.pc = op.pcAfter;
    if (VMFast::PushBuiltinByGetter(id, row, item, r, ctx) == nullptr) {
        const VMFusedEnd end = CalledOut(r, ctx, start);
        return end == VMFusedEnd::Reload ? end : VMFusedEnd::Declined;
    }
    ScriptValue* value = VM_Var(item);
    const bool real = value->kind == VALUE_REAL;
    *read = value->real;
    if (!real)
        ScriptValue::Free(value);
    const VMFusedEnd end = CalledOut(r, ctx, start);
    return end == VMFusedEnd::Reload || real ? end : VMFusedEnd::Declined;
}

VMFusedEnd VM_FusedStoreBuiltin(const VMFusedOp& op, double stored, uint8_t* sp, VMRegisters& r, VMContext* ctx)
{
    // The op is not read after the setter's call: the tables may have been made again by then.
    const uint32_t word = op.word;
    const uint32_t pcAfter = op.pcAfter;
    const uint32_t next = op.next;
    r.pc = pcAfter;
    const BuiltinVariable* row = VMFast::StoreRow(word, op.operandWord);
    // A row's writer stores in place, which calls nothing out.
    if (row != nullptr && VMFast::WriteBuiltinInPlace(row, stored, r.self))
        return VMFusedEnd::Done;
    if (row == nullptr || !VMFast::SetBuiltin(row, stored, r, ctx)) {
        StoreByHandler(word, pcAfter, stored, sp, r, ctx);
        return VMFusedEnd::Reload;
    }
    return CalledOut(r, ctx, next);
}
