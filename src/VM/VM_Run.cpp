// The machine's one dispatch loop. The code's table of kinds (VM_CodeKinds.h) names, for every
// position, the fast kind of its instruction or a fused statement that starts there (VM_Fused.h).
// Every kind has its own label, which ends by looking up the next position's kind and jumping
// through the label table itself: an indirect jump per kind is predicted from that kind's own
// history, where one shared jump would mispredict at nearly every instruction. The table has
// checked each instruction's operand against the code's end and ends with an entry for the end
// itself, so the labels check neither. A kind declining takes the handler of its opcode, which
// stays the definition of every instruction; an attached debugger takes the loop's top, which
// stops between any two instructions.
//
// A fused statement's ops run on from label to label, from the end of a statement straight to the
// statement that follows it or that its branch names, into the scripts it calls and back out of
// them. Between two calls out (a getter, a setter, the message pump) nothing runs but the
// statements and the builtins they call that only read their arguments, which only change values
// in place: a variable found once stays where it was found, so its place is kept in a slot until
// the next call out, or until a script call or return moves the run to another code unit. They
// store nothing but reals, so one found holding a real is not checked again. A statement that
// declines has changed nothing: its first position runs by its own kind.
#include "VM/VM_Run.h"

#include <cmath>
#include <cstring>

#include "Code/Code_Stop.h"
#include "VM/VM_Call.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Error.h"
#include "VM/VM_FastAppend.h"
#include "VM/VM_FastArray.h"
#include "VM/VM_FusedOps.h"
#include "VM/VM_FusedSteps.h"
#include "VM/VM_Operand.h"
#include "Value/Value_Epsilon.h"

namespace {

static_assert(VM_FUSED_SLOTS <= 32, "the slots in use are one bit each of a 32-bit mask");

// The instruction at `pc` by the handler of its opcode, with its operand size from the word's
// type (a text pushed onto a text is appended in place): the context is brought up to date
// before, and the registers are taken back from what the handler left. False when its operand
// runs past the code's end, which ends the run with an error.
[[gnu::always_inline]] inline bool RunByHandler(uint32_t pc, uint8_t*& sp, VMRegisters& r, VMContext* ctx)
{
    const uint8_t* at = r.code + pc;
    uint32_t word;
    memcpy(&word, at, 4);
    const uint32_t operandSize = VM_WordOperandBytes(word);
    if (operandSize > r.codeLength - pc - 4) {
        ctx->pc = pc + 4;
        ctx->operandSize = 0;
        VM_RuntimeError(ctx, "Malformed code... %s: the operand at %u lies past the end of the code", ctx->unit->name,
                        pc);
        VM_LoadRegisters(ctx, &r);
        return false;
    }
    r.pc = pc + 4 + operandSize;
    uint8_t* appended = VM_WordOpcode(word) == VM_OP_PUSH ? VMFast::AppendToText(word, sp, at + 4, r) : nullptr;
    if (appended != nullptr) {
        sp = appended;
        return true;
    }
    ctx->pc = r.pc;
    ctx->operandSize = operandSize;
    sp = VM_Dispatch(word, sp, at + 4, ctx);
    VM_LoadRegisters(ctx, &r);
    return true;
}

// An attached debugger's look at the position the loop is at, which may stop there.
void DebugCheck(VMContext* ctx, VMRegisters& r)
{
    ctx->pc = r.pc;
    VM_DebugCheck(ctx);
    VM_LoadRegisters(ctx, &r);
}

}  // namespace

// The next position by its kind; an attached debugger takes the loop's top.
#define VM_NEXT                                                                                               \
    if (g_VMDebugActive)                                                                                      \
        continue;                                                                                             \
    goto* kLabels[r.kinds[r.pc >> 2]];

// A kind's fast path, or the handler when it declines (having changed nothing but the pc). A call
// or a return changes the code: one without a table goes on by the loop's top.
#define VM_KIND_STEP(kind, step, entering)                                                                    \
    kind : pc = r.pc;                                                                                         \
    at = r.code + pc;                                                                                         \
    memcpy(&word, at, 4);                                                                                     \
    fast = (step);                                                                                            \
    if (fast == nullptr)                                                                                      \
        goto declined;                                                                                        \
    sp = fast;                                                                                                \
    if ((entering) && r.kinds == nullptr)                                                                     \
        continue;                                                                                             \
    VM_NEXT
#define VM_KIND(kind) VM_KIND_STEP(fast_##kind, (VMFast::RunKind<kind, false>(word, sp, at + 4, r, ctx)), false)

#define VM_FUSED_NEXT                                                                                         \
    ++op;                                                                                                     \
    goto* op->label;

// An op that may decline; else on to the next op.
#define VM_FUSED_OP(name, done)                                                                               \
    name : if (!(done)) goto decline;                                                                         \
    VM_FUSED_NEXT

// An op ending its statement that may decline; else on to the statement after it.
#define VM_FUSED_END(name, done)                                                                              \
    name : if (!(done)) goto decline;                                                                         \
    VM_FUSED_GO_TO(op->nextOp, op->next)

// One op computing its target register from its left one and a constant or its right one.
#define VM_FUSED_COMPUTE(name, expression)                                                                    \
    name : reg[op->target] = (expression);                                                                    \
    VM_FUSED_NEXT

// The ops' labels, set the first time the code unit runs and after a statement was given up.
#define VM_FUSED_THREAD(code)                                                                                 \
    if (!(code)->threaded) {                                                                                  \
        for (VMFusedOp& threaded_ : (code)->ops)                                                              \
            threaded_.label = kOps[threaded_.opcode];                                                         \
        (code)->threaded = true;                                                                              \
    }

// The place of the op's slot variable in `value`, found once.
#define VM_FUSED_FIND_SLOT                                                                                    \
    if (__builtin_expect((held & (1u << op->slot)) != 0, 1)) {                                                \
        value = slots[op->slot];                                                                              \
    } else {                                                                                                  \
        value = VMFast::SlotUserVariable(op->word, op->operandWord, r);                                       \
        if (value == nullptr)                                                                                 \
            goto decline;                                                                                     \
        slots[op->slot] = value;                                                                              \
        held |= 1u << op->slot;                                                                               \
    }

// The same of a variable that must hold a real (else the op declines). One found holding a real
// goes on holding one: fused ops store nothing but reals, and anything else that runs forgets the
// places.
#define VM_FUSED_FIND_REAL                                                                                    \
    if (__builtin_expect((found & (1u << op->slot)) != 0, 1)) {                                               \
        value = slots[op->slot];                                                                              \
    } else {                                                                                                  \
        VM_FUSED_FIND_SLOT                                                                                    \
        if (value->kind != VALUE_REAL)                                                                        \
            goto decline;                                                                                     \
        found |= 1u << op->slot;                                                                              \
    }

// An op computing its target register from its slot's variable, which must hold a real (`value`).
#define VM_FUSED_READ_COMPUTE(name, expression)                                                               \
    name:                                                                                                     \
    VM_FUSED_FIND_REAL                                                                                        \
    reg[op->target] = (expression);                                                                           \
    VM_FUSED_NEXT

// On to the statement at `to` (its first op `first`), or to the position's kind when none starts
// there. Each end has its own jump: one shared by all would be predicted far worse.
#define VM_FUSED_GO_TO(first, to)                                                                             \
    if ((first) == nullptr) {                                                                                 \
        r.pc = (to);                                                                                          \
        goto go_on;                                                                                           \
    }                                                                                                         \
    op = (first);                                                                                             \
    goto* op->label;

// The places found are forgotten when `when` holds: the run keeps those of this call depth.
#define VM_FUSED_AFRESH(when)                                                                                 \
    if (when) {                                                                                               \
        found = held = 0;                                                                                     \
        slotsDepth = ctx->callDepth;                                                                          \
    }

// After a call out: the places are forgotten, and an attached debugger or new code tables take
// the registers again at `resume`.
#define VM_FUSED_CALLED_OUT(resume)                                                                           \
    found = held = 0;                                                                                         \
    if (g_VMDebugActive || r.kindsGeneration != g_VMCodeGeneration) {                                         \
        ctx->pc = (resume);                                                                                   \
        goto reload;                                                                                          \
    }

// What a step that may call out leaves: after a call out the places are forgotten, and the
// registers are taken again from the context when it says so.
#define VM_FUSED_ENDED(step)                                                                                  \
    ended = (step);                                                                                           \
    if (ended != VMFusedEnd::Done)                                                                            \
        found = held = 0;                                                                                     \
    if (ended == VMFusedEnd::Reload)                                                                          \
        goto reload;                                                                                          \
    if (ended == VMFusedEnd::Declined)                                                                        \
        goto decline;

// An op on the array its slot's variable holds, which may decline; else on to the next op.
#define VM_FUSED_HELD(name, done)                                                                             \
    name:                                                                                                     \
    VM_FUSED_FIND_SLOT                                                                                        \
    if (!(done))                                                                                              \
        goto decline;                                                                                         \
    VM_FUSED_NEXT

// STORE_SLOT_READ of what the op before it computed.
#define VM_FUSED_STORE_READ(name, computed)                                                                   \
    name : slots[op->slot]->real = (computed);                                                                \
    VM_FUSED_GO_TO(op->nextOp, op->next)

// x = x op reg `right`, x read as a real by the op itself.
#define VM_FUSED_INTO_SLOT(name, op_)                                                                         \
    name:                                                                                                     \
    VM_FUSED_FIND_REAL                                                                                        \
    value->real = value->real op_ reg[op->right];                                                             \
    VM_FUSED_GO_TO(op->nextOp, op->next)

// Integers wrap at 32 bits, as the machine's own integer arithmetic does.
#define VM_FUSED_INT(name, op_)                                                                               \
    VM_FUSED_COMPUTE(name, static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(reg[op->left]))    \
                                                op_ static_cast<uint32_t>(static_cast<int32_t>(reg[op->right]))))

// The b after a step (a for loop's jump back) counts as a branch word. Its own op takes it when
// the count pumps or the game is being ended (it refuses a backward jump then); else the op
// becomes the statement it jumps to, and `then` goes on.
#define VM_FUSED_JUMP_BACK(then)                                                                              \
    if (VM_NextBranchPumps() || Code_StopRequested()) {                                                       \
        op = op->nextOp;                                                                                      \
        goto* op->label;                                                                                      \
    }                                                                                                         \
    VM_CountQuietBranch();                                                                                    \
    op = op->jumpOp;                                                                                          \
    then;

// The end a branch word goes to as its condition `holds`: a backward jump of a game being ended
// is the branch's own to refuse, also when the stop comes from the pump of its own count; every
// branch word counts, and the count may pump the window's messages.
#define VM_FUSED_BRANCH(holds)                                                                                \
    if (holds) {                                                                                              \
        if ((op->backward & 1) != 0 && (Code_StopRequested() || VM_NextBranchPumps()))                        \
            goto decline;                                                                                     \
        to = op->jump;                                                                                        \
        first = op->jumpOp;                                                                                   \
    } else {                                                                                                  \
        if ((op->backward & 2) != 0 && (Code_StopRequested() || VM_NextBranchPumps()))                        \
            goto decline;                                                                                     \
        to = op->next;                                                                                        \
        first = op->nextOp;                                                                                   \
    }                                                                                                         \
    if (VM_CountBranch()) {                                                                                   \
        VM_FUSED_CALLED_OUT(to)                                                                               \
    }                                                                                                         \
    VM_FUSED_GO_TO(first, to)

// Each comparison has its own code, so that its outcome is not one more indirect jump: of two
// registers, of a register with a constant, of a slot with a constant, of argumentK with a
// constant.
#define VM_FUSED_COMPARE(name, opcode)                                                                        \
    name:                                                                                                     \
    VM_FUSED_BRANCH(VM_CompareDifference(opcode, reg[op->left] - reg[op->right], Math_GetEpsilon()))          \
    name##_constant:                                                                                          \
    VM_FUSED_BRANCH(VM_CompareDifference(opcode, reg[op->left] - op->constant, Math_GetEpsilon()))            \
    name##_slot:                                                                                              \
    VM_FUSED_FIND_REAL                                                                                        \
    name##_found:                                                                                             \
    VM_FUSED_BRANCH(VM_CompareDifference(opcode, value->real - op->constant, Math_GetEpsilon()))              \
    name##_argument:                                                                                          \
    value = &g_ArgumentSlots[op->slot];                                                                       \
    if (value->kind != VALUE_REAL)                                                                            \
        goto decline;                                                                                         \
    goto name##_found;                                                                                        \
    name##_step:                                                                                              \
    VM_FUSED_STEP                                                                                             \
    op = op->nextOp;                                                                                          \
    goto name##_found;                                                                                        \
    name##_loop:                                                                                              \
    VM_FUSED_STEP                                                                                             \
    if (!Code_StopRequested() && VM_CountTwoQuietBranches()) {                                                \
        op = op->jumpOp;                                                                                      \
        if (VM_CompareDifference(opcode, value->real - op->constant, Math_GetEpsilon())) {                    \
            VM_FUSED_GO_TO(op->jumpOp, op->jump)                                                              \
        }                                                                                                     \
        VM_FUSED_GO_TO(op->nextOp, op->next)                                                                  \
    }                                                                                                         \
    VM_FUSED_JUMP_BACK(goto name##_found)                                                                     \
    name##_guard:                                                                                             \
    first = VM_FusedGuardPast(*op,                                                                            \
                              VM_CompareDifference(opcode, reg[op->left] - op->constant, Math_GetEpsilon())); \
    goto guarded;

// The labels of a comparison's forms, in the order of its opcodes.
#define VM_FUSED_COMPARE_LABELS(name)                                                                         \
    &&name, &&name##_constant, &&name##_slot, &&name##_argument, &&name##_guard, &&name##_step, &&name##_loop

// A step (x = x + constant), and a step followed by its jump back (a for loop's): two labels with
// the same first lines, as one label testing which it is was measurably slower on loops.
#define VM_FUSED_STEP                                                                                         \
    VM_FUSED_FIND_REAL                                                                                        \
    value->real += op->constant;

// The machine's registers (VMRegisters) live in the frame, reached by the helpers through their
// address: the processor's registers are left to the fused statements' own state.
uint8_t* VM_RunCode(VMContext* ctx, uint8_t* sp, const uint8_t* kinds)
{
    static void* const kLabels[] = {
        &&other,    &&fast_1,  &&fast_2,  &&fast_3,  &&fast_4,  &&fast_5,  &&fast_6,  &&fast_7,  &&fast_8,
        &&fast_9,   &&fast_10, &&fast_11, &&fast_12, &&fast_13, &&fast_14, &&fast_15, &&fast_16, &&fast_17,
        &&fast_18,  &&fast_19, &&fast_20, &&fast_21, &&fast_22, &&fast_23, &&fast_24, &&fast_25, &&fast_call,
        &&fast_ret, &&fast_28, &&fast_29, &&end, &&fused,
    };
    static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == VM_FAST_FUSED + 1);
    VMRegisters r;
    VM_SwitchRegisters(ctx, &r, kinds, g_VMCodeGeneration);
    static void* const kOps[] = {
        &&constant, &&load_slot, &&load_user, &&load_builtin, &&load_argument, &&add, &&sub, &&mul, &&divide,
        &&add_constant, &&mul_constant, &&div_constant, &&int_add, &&int_sub, &&int_mul, &&truncate,
        &&store_slot, &&store_user, &&store_builtin, &&add_to_slot, &&jump, &&spill, &&add_to_slot_jump,
        &&load_element, &&store_element, &&given_up, &&store_slot_read, &&take, &&call, &&ret,
        &&store_read_add, &&store_read_sub, &&store_read_mul, &&store_read_add_constant, &&store_read_mul_constant,
        &&load_field, &&load_reader, &&store_writer, &&argument_add_constant, &&move, &&leaf_return,
        &&check_index, &&truncate_index, &&load_element_at, &&store_element_at, &&load_element_slot,
        &&store_element_slot, &&load_slot_index, &&load_element_value, &&load_element_value_slot,
        &&load_slot_add_constant, &&load_slot_mul_constant, &&load_slot_truncate, &&add_slot, &&sub_slot,
        &&mul_slot, &&slot_add, &&slot_sub, &&slot_mul, &&slot_add_into, &&slot_sub_into, &&slot_mul_into,
        VM_FUSED_COMPARE_LABELS(slt), VM_FUSED_COMPARE_LABELS(sle), VM_FUSED_COMPARE_LABELS(seq),
        VM_FUSED_COMPARE_LABELS(sne), VM_FUSED_COMPARE_LABELS(sge), VM_FUSED_COMPARE_LABELS(sgt),
    };
    static_assert(sizeof(kOps) / sizeof(kOps[0]) == VM_FUSED_OPCODE_COUNT);
    uint32_t pc = 0, word = 0;  // the instruction a kind runs, and its word
    const uint8_t* at = nullptr;
    uint8_t* fast = nullptr;
    // The fused statements': their code unit's, the op, its registers and the places found.
    VMFusedCode* fused = nullptr;
    const VMFusedOp* op = nullptr;
    double reg[VM_FUSED_REGISTERS];
    ScriptValue* slots[VM_FUSED_SLOTS];
    VMFusedCarried carried;  // elements of other kinds than real, for a spill
    uint32_t held = 0, found = 0;      // the slots holding a place (found: of a real) ...
    int32_t slotsDepth = 0;            // ... of the activation at this call depth
    ScriptValue* value = nullptr;      // a slot's place
    uint32_t to = 0;                   // where a statement's end goes on ...
    const VMFusedOp* first = nullptr;  // ... and the first op of the statement there
    VMFusedEnd ended = VMFusedEnd::Done;
    VMFusedResume resumed{};
    for (;;) {
        while (r.pc < r.codeLength) {
            if (g_VMDebugActive)
                DebugCheck(ctx, r);
            // Stepping in the debugger stops between any two instructions, and code without a
            // table has nothing checked: every instruction by its handler then.
            if (g_VMDebugActive || r.kinds == nullptr)
                goto other;
            goto* kLabels[r.kinds[r.pc >> 2]];
            VM_KIND(1) VM_KIND(2) VM_KIND(3) VM_KIND(4) VM_KIND(5) VM_KIND(6) VM_KIND(7) VM_KIND(8) VM_KIND(9)
            VM_KIND(10) VM_KIND(11) VM_KIND(12) VM_KIND(13) VM_KIND(14) VM_KIND(15) VM_KIND(16) VM_KIND(17)
            VM_KIND(18) VM_KIND(19) VM_KIND(20) VM_KIND(21) VM_KIND(22) VM_KIND(23) VM_KIND(24) VM_KIND(25)
            VM_KIND(28) VM_KIND(29)
            VM_KIND_STEP(fast_call, VMFastCall::Call(word, sp, at + 4, r, ctx), true)
            VM_KIND_STEP(fast_ret, VMFastCall::Ret(sp, r, ctx), true)
        other:
            pc = r.pc;
        declined:
            if (!RunByHandler(pc, sp, r, ctx))
                break;
            continue;
        end:
            continue;
        go_on:
            VM_NEXT
        reload:
            VM_LoadRegisters(ctx, &r);
            continue;

        fused:
            // Fused statements run from here on with the room below the stack pointer that any
            // of them needs; the places found by statements before are forgotten.
            fused = ctx->unit->codeBuffer->kinds.fused.get();
            op = &fused->ops[static_cast<size_t>(fused->statementAt[r.pc >> 2])];
            VM_FUSED_AFRESH(true)
            VM_FUSED_THREAD(fused)
            if (sp - r.base < static_cast<ptrdiff_t>(fused->stackBytes))
                goto decline;
            goto* op->label;

        constant:
            reg[op->target] = op->constant;
            VM_FUSED_NEXT
        load_slot:
            VM_FUSED_FIND_REAL
            reg[op->target] = value->real;
            VM_FUSED_NEXT
            VM_FUSED_OP(load_user, VMFusedOps::LoadReal(*op, VMFast::PlainUserVariable(op->word, op->operandWord, r), reg))
            VM_FUSED_OP(load_field, VMFusedOps::LoadField(*op, reg, r))
            VM_FUSED_OP(load_element, VMFusedOps::LoadElement(*op, reg, ctx))
            VM_FUSED_OP(load_element_at, VMFusedOps::LoadElementAt(*op, reg, ctx))
            VM_FUSED_OP(load_element_value, VMFusedOps::LoadElementValue(*op, reg, carried, ctx))
            VM_FUSED_HELD(load_element_slot, VMFusedOps::LoadHeldElement(*op, reg, value))
            VM_FUSED_READ_COMPUTE(load_slot_add_constant, value->real + op->constant)
            VM_FUSED_READ_COMPUTE(load_slot_mul_constant, value->real * op->constant)
            VM_FUSED_READ_COMPUTE(load_slot_truncate, VM_TruncateToInt(value->real))
            VM_FUSED_READ_COMPUTE(add_slot, reg[op->left] + value->real)
            VM_FUSED_READ_COMPUTE(sub_slot, reg[op->left] - value->real)
            VM_FUSED_READ_COMPUTE(mul_slot, reg[op->left] * value->real)
            VM_FUSED_READ_COMPUTE(slot_add, value->real + reg[op->right])
            VM_FUSED_READ_COMPUTE(slot_sub, value->real - reg[op->right])
            VM_FUSED_READ_COMPUTE(slot_mul, value->real * reg[op->right])
        load_slot_index:
            VM_FUSED_FIND_REAL
            if (!VMFusedOps::Index(*op, value->real, reg))
                goto decline;
            VM_FUSED_NEXT
            VM_FUSED_OP(truncate_index, VMFusedOps::Index(*op, reg[op->left], reg))
            // The check word's handler reports the index out of range.
            VM_FUSED_OP(check_index, reg[op->left] >= 0 && reg[op->left] < ARRAY_ROW_STRIDE)
            VM_FUSED_OP(divide, VMFusedOps::Divide(*op, reg[op->right], reg))
            VM_FUSED_OP(div_constant, VMFusedOps::Divide(*op, op->constant, reg))
            VM_FUSED_OP(take, VM_FusedTake(*op, reg, sp, r))
            VM_FUSED_COMPUTE(add, reg[op->left] + reg[op->right])
            VM_FUSED_COMPUTE(sub, reg[op->left] - reg[op->right])
            VM_FUSED_COMPUTE(mul, reg[op->left] * reg[op->right])
            VM_FUSED_COMPUTE(add_constant, reg[op->left] + op->constant)
            VM_FUSED_COMPUTE(mul_constant, reg[op->left] * op->constant)
            VM_FUSED_COMPUTE(truncate, VM_TruncateToInt(reg[op->left]))
            VM_FUSED_COMPUTE(move, reg[op->left])
            VM_FUSED_COMPUTE(load_reader, op->reader(r.self))
            VM_FUSED_INT(int_add, +)
            VM_FUSED_INT(int_sub, -)
            VM_FUSED_INT(int_mul, *)
        load_argument:
            // argumentK holding a real (K learnt when the op was made); else as any builtin.
            if (VMFusedOps::LoadArgument(*op, reg)) {
                VM_FUSED_NEXT
            }
        load_builtin:
            VM_FUSED_ENDED(VM_FusedLoadBuiltin(*op, reg, sp, r, ctx))
            VM_FUSED_NEXT
            VM_FUSED_OP(argument_add_constant, VMFusedOps::ArgumentAddConstant(*op, reg))

        store_slot:
            VM_FUSED_FIND_SLOT
            if (!VMFusedOps::Store(*op, value, reg))
                goto decline;
            VM_FUSED_GO_TO(op->nextOp, op->next)
            VM_FUSED_END(store_user, VMFusedOps::Store(*op, VMFast::PlainUserVariable(op->word, op->operandWord, r), reg))
            VM_FUSED_END(store_element, VMFusedOps::StoreElement(*op, reg, ctx))
            VM_FUSED_END(store_element_at, VMFusedOps::StoreElementAt(*op, reg, ctx))
            VM_FUSED_HELD(load_element_value_slot, VMFusedOps::LoadHeldElementValue(*op, reg, carried, value))
        store_element_slot:
            VM_FUSED_FIND_SLOT
            if (!VMFusedOps::StoreHeldElement(*op, reg, value))
                goto decline;
            VM_FUSED_GO_TO(op->nextOp, op->next)
            VM_FUSED_INTO_SLOT(slot_add_into, +) VM_FUSED_INTO_SLOT(slot_sub_into, -)
            VM_FUSED_INTO_SLOT(slot_mul_into, *)
            VM_FUSED_STORE_READ(store_slot_read, reg[op->left])
            VM_FUSED_STORE_READ(store_read_add, reg[op->left] + reg[op->right])
            VM_FUSED_STORE_READ(store_read_sub, reg[op->left] - reg[op->right])
            VM_FUSED_STORE_READ(store_read_mul, reg[op->left] * reg[op->right])
            VM_FUSED_STORE_READ(store_read_add_constant, reg[op->left] + op->constant)
            VM_FUSED_STORE_READ(store_read_mul_constant, reg[op->left] * op->constant)
        add_to_slot:
            VM_FUSED_STEP
            VM_FUSED_GO_TO(op->nextOp, op->next)
        add_to_slot_jump:
            VM_FUSED_STEP
            VM_FUSED_JUMP_BACK(goto* op->label)
        store_writer:
            // As WriteBuiltinInPlace (no global shares a builtin's id); without self the setter refuses.
            static_assert(VMFast::kLastBuiltinId < USER_VARIABLE_FIRST_ID);
            if (r.self == nullptr)
                goto store_builtin;
            g_ArrayBoundsError.flag = false;  // as around the setter's call
            op->writer(r.self, reg[op->left]);
            VM_FUSED_GO_TO(op->nextOp, op->next)
        store_builtin:
            // The op is not read after the setter's call: the tables may have been made again.
            to = op->next;
            first = op->nextOp;
            VM_FUSED_ENDED(VM_FusedStoreBuiltin(*op, reg[op->left], sp, r, ctx))
            VM_FUSED_GO_TO(first, to)

            VM_FUSED_COMPARE(slt, VM_OP_SLT) VM_FUSED_COMPARE(sle, VM_OP_SLE) VM_FUSED_COMPARE(seq, VM_OP_SEQ)
            VM_FUSED_COMPARE(sne, VM_OP_SNE) VM_FUSED_COMPARE(sge, VM_OP_SGE) VM_FUSED_COMPARE(sgt, VM_OP_SGT)
        jump:
            VM_FUSED_BRANCH(true)

        call: {
            // The common case enters the callee here; anything else spills for the call's kind.
            VMFusedCallee& callee = *op->called;
            if (!VM_FusedCallReady(callee, *op, sp, r, ctx, kOps))
                goto spill_operands;
            // A callee that only computes its result (past its guard) runs in the caller's registers,
            // unless something watches calls (the profiler counts them, the debugger may stop in them).
            if (!callee.leaf.empty() && !g_VMDebugActive && !Profiler::IsEnabled()) {
                op = callee.leaf.data();
                goto* op->label;
            }
            goto enter;
        }
        guarded:
            // A guard that does not hold enters the callee by the call op, at the statement after
            // the guard when its comparison was decided here.
            if (first == op + 1) {
                VM_FUSED_NEXT
            }
            op = op->nextOp;
            goto enter_at;
        enter:
            first = nullptr;
        enter_at: {
            VMFusedCallee& callee = *op->called;
            sp = VM_FusedEnter(callee, *op, fused, reg, sp, r, ctx);
            if (callee.entry == nullptr || sp - r.base < static_cast<ptrdiff_t>(callee.fused->stackBytes))
                goto go_on;
            fused = callee.fused;
            op = first != nullptr ? first : callee.entry;
            // A callee that keeps places starts afresh, one that keeps none leaves them (`resume_at`).
            VM_FUSED_AFRESH(fused->usesSlots)
            VM_FUSED_THREAD(fused)
            goto* op->label;
        }
        leaf_return:
            if (VM_FusedLeafReturn(*op, reg, sp)) {
                op = op->nextOp + 1;
                goto* op->label;
            }
            r.pc = op->next;
            goto resume;
        ret:
            // At the code's outermost level, or with a with block open, ret is its own kind's.
            if (ctx->callDepth <= 0 || ctx->withDepth > 0)
                goto spill_operands;
            resumed = VM_FusedReturn(reg[0], r, ctx);
            sp = resumed.sp;
            if (resumed.op != nullptr) {
                fused = resumed.fused;
                op = resumed.op;
                goto resume_at;
            }
            // The caller's statement at its pc runs on when there is one, else its kind.
            if (r.kinds == nullptr) {
                ctx->pc = r.pc;
                goto reload;
            }
        resume:
            if (r.kinds[r.pc >> 2] != VM_FAST_FUSED)
                goto go_on;
            fused = ctx->unit->codeBuffer->kinds.fused.get();
            op = &fused->ops[static_cast<size_t>(fused->statementAt[r.pc >> 2])];
        resume_at:
            if (sp - r.base < static_cast<ptrdiff_t>(fused->stackBytes))
                goto go_on;
            // A unit that keeps no places leaves the caller's be (a callee cannot touch its locals;
            // what else could change self's variables calls out, or runs by kinds and comes back
            // through `fused`, which forgets them); one that keeps places starts afresh, unless it
            // is the activation returned to.
            VM_FUSED_AFRESH(fused->usesSlots && ctx->callDepth != slotsDepth)
            VM_FUSED_THREAD(fused)
            goto* op->label;

        spill: {
            // A builtin's call the statement may make itself; else the operands so far written to
            // the stack for the instruction not taken, which runs by its kind.
            VMFusedResume after{};
            ended = op->right != 0 ? VM_FusedCallBuiltin(*op, reg, carried, sp, ctx, &after) : VMFusedEnd::Declined;
            if (ended != VMFusedEnd::Declined) {
                sp = after.sp;
                if (ended == VMFusedEnd::Reload)
                    goto reload;
                VM_FUSED_GO_TO(after.op, op->next)
            }
        }
        spill_operands:  // a call or ret op's own (its builtin fields hold its callee's record)
            r.pc = op->pcAfter;
            sp = carried.Write(*op, reg, sp);
            goto* kLabels[op->originalKind];
        decline:
            carried.Drop();
            VM_FusedDeclined(fused, ctx->unit->codeBuffer->kinds.table.get(), op->start);
        given_up:
            r.pc = op->start;
            sp -= op->taken;
            goto* kLabels[op->originalKind];

        }
        ctx->pc = r.pc;
        if (ctx->callDepth <= 0 || ctx->failed) {
            uint8_t* const next = ctx->each != nullptr && !ctx->failed ? VM_NextRun(ctx, sp, &r) : nullptr;
            if (next == nullptr)
                return sp;
            sp = next;
            found = held = 0;  // the next instance's places are its own
            continue;
        }
        sp = VM_EndOfScript(ctx, sp);
        VM_LoadRegisters(ctx, &r);
    }
}
