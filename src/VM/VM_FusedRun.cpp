// Running fused statements (VM_Fused.h): one threaded loop over their ops, which goes from the
// end of a statement straight to the statement that follows it or that its branch names.
// Kept out of the dispatch loop, whose code it would otherwise crowd.
//
// Between two calls out (a getter, a setter, the message pump) nothing but the statements runs,
// and they only change values in place: a variable found once stays where it was found, so a run
// keeps its place in a slot until the next call out, or until a script call or return moves it
// to another code unit.
#include <cmath>
#include <cstring>

#include "Code/Code_Stop.h"
#include "VM/VM_Call.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_Debug.h"
#include "VM/VM_FastArray.h"
#include "VM/VM_FastCall.h"
#include "VM/VM_FastPath.h"
#include "VM/VM_Fused.h"
#include "VM/VM_Operand.h"
#include "Value/Value_Epsilon.h"

namespace {


static_assert(VM_FUSED_SLOTS <= 32, "the slots in use are one bit each of a 32-bit mask");

// The row and column of an unpacked element access (registers `right` and `right` + 1, integers
// by their type), when both lie in 0 .. 31999.
[[gnu::always_inline]] inline bool IndexPair(const double* reg, uint8_t right, int32_t* row, int32_t* column)
{
    *row = static_cast<int32_t>(reg[right]);
    *column = static_cast<int32_t>(reg[right + 1]);
    return static_cast<uint32_t>(*row) < static_cast<uint32_t>(ARRAY_ROW_STRIDE) &&
           static_cast<uint32_t>(*column) < static_cast<uint32_t>(ARRAY_ROW_STRIDE);
}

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

// Writes the first `count` operands below sp as the stack holds them for the instruction, deepest
// first, by their `types` (4 bits each): a variable holding a real, a real, or an integer (which
// the register holds exactly). Answers the stack pointer past them.
uint8_t* WriteOperands(uint32_t types, int32_t count, const double* reg, uint8_t* sp)
{
    uint8_t* item = sp;
    for (int32_t k = 0; k < count; ++k, types >>= 4) {
        const uint32_t type = types & 0xF;
        if (type == VM_TYPE_VAR) {
            item -= VM_VAR_ITEM_SIZE;
            VM_StoreVarReal(item, reg[k]);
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

VMFusedAnswer VM_RunFused(uint8_t* sp, VMRegisters& r, VMContext* ctx)
{
    static void* const kOps[] = {
        &&constant,      &&load_slot,     &&load_user,       &&load_builtin, &&load_argument, &&add,
        &&sub,           &&mul,           &&divide,          &&add_constant, &&mul_constant,  &&div_constant,
        &&int_add,       &&int_sub,       &&int_mul,         &&truncate,
        &&store_slot,    &&store_user,    &&store_builtin,   &&add_to_slot,  &&jump,          &&spill,
        &&add_to_slot_jump, &&load_element,  &&store_element,   &&given_up,
        &&store_slot_read, &&take,        &&call,            &&ret,
        &&store_read_add,  &&store_read_sub, &&store_read_mul, &&store_read_add_constant, &&store_read_mul_constant,
        &&load_field,      &&load_reader,    &&store_writer,   &&argument_add_constant, &&move, &&leaf_return,
        &&check_index,     &&truncate_index, &&load_element_at, &&store_element_at,
        &&load_element_slot, &&store_element_slot, &&load_slot_index,
        &&slt,      &&slt_constant, &&slt_slot, &&slt_argument, &&sle, &&sle_constant, &&sle_slot, &&sle_argument,
        &&seq,      &&seq_constant, &&seq_slot, &&seq_argument, &&sne, &&sne_constant, &&sne_slot, &&sne_argument,
        &&sge,      &&sge_constant, &&sge_slot, &&sge_argument, &&sgt, &&sgt_constant, &&sgt_slot, &&sgt_argument,
    };
    static_assert(sizeof(kOps) / sizeof(kOps[0]) == VM_FUSED_OPCODE_COUNT);
    // The comparisons of a slot with a constant past finding the slot, by a step's `onward`.
    static void* const kSlotFound[] = {
        &&decline, &&slt_found, &&sle_found, &&seq_found, &&sne_found, &&sge_found, &&sgt_found,
    };

    VMFusedCode* fused = ctx->codeBuffer->kinds.fused.get();
    const VMFusedOp* op = &fused->ops[static_cast<size_t>(fused->statementAt[r.pc >> 2])];
    double reg[VM_FUSED_REGISTERS];
    ScriptValue* slots[VM_FUSED_SLOTS];
    uint32_t found = 0;  // the slots holding a place
    // The call depth of the activation whose places `found` holds.
    int32_t slotsDepth = ctx->callDepth;
    ScriptValue* value = nullptr;
    const ScriptValue* element = nullptr;  // an element read
    int32_t row = 0, column = 0;           // an unpacked element's indexes
    uint32_t start = 0;                  // a statement's start, kept across a call out
    uint32_t taken = 0;                  // ... and the bytes it took off the stack
    uint32_t to = 0;                     // where a statement's end goes on
    const VMFusedOp* first = nullptr;  // ... and the first op of the statement there
// The ops' labels, set the first time the code unit runs and after a statement was given up.
#define VM_FUSED_THREAD(code)                                                                                \
    if (!(code)->threaded) {                                                                                  \
        for (VMFusedOp& threaded_ : (code)->ops)                                                              \
            threaded_.label = kOps[threaded_.opcode];                                                         \
        (code)->threaded = true;                                                                              \
    }

    // The statements of a code unit run only with the room below the stack pointer that any of
    // them needs: checked whenever the run starts or goes on in a unit.
    VM_FUSED_THREAD(fused)
    if (sp - r.base < static_cast<ptrdiff_t>(fused->stackBytes))
        goto decline;
    goto* op->label;

#define VM_FUSED_NEXT                                                                                        \
    ++op;                                                                                                     \
    goto* op->label;

// The place of the op's slot variable in `value`, found once.
#define VM_FUSED_FIND_SLOT                                                                                   \
    if ((found & (1u << op->slot)) != 0) {                                                                    \
        value = slots[op->slot];                                                                              \
    } else {                                                                                                  \
        value = VMFast::PlainUserVariable(op->word, op->operandWord, r);                                      \
        if (value == nullptr)                                                                                 \
            goto decline;                                                                                     \
        slots[op->slot] = value;                                                                              \
        found |= 1u << op->slot;                                                                              \
    }

// On to the statement at `to` (its first op `first`), or back to the dispatch loop when none
// starts there. Each end has its own jump: one shared by all would be predicted far worse.
#define VM_FUSED_GO_TO(first, to)                                                                            \
    if ((first) == nullptr) {                                                                                 \
        r.pc = (to);                                                                                          \
        return {sp, VM_FUSED_GO_ON};                                                                          \
    }                                                                                                         \
    op = (first);                                                                                             \
    goto* op->label;

// After a call out: the places are forgotten, and an attached debugger or new code tables end the
// run with the registers taken again at `resume`, where the stack pointer is `resumeSp`.
#define VM_FUSED_CALLED_OUT(resume, resumeSp)                                                                \
    found = 0;                                                                                                \
    if (g_VMDebugActive || r.kindsGeneration != g_VMCodeGeneration) {                                         \
        ctx->pc = (resume);                                                                                   \
        return {(resumeSp), VM_FUSED_RELOAD};                                                                 \
    }

constant:
    reg[op->target] = op->constant;
    VM_FUSED_NEXT

load_slot:
    VM_FUSED_FIND_SLOT
    if (value->kind != VALUE_REAL)
        goto decline;
    reg[op->target] = value->real;
    VM_FUSED_NEXT

load_user:
    value = VMFast::PlainUserVariable(op->word, op->operandWord, r);
    if (value == nullptr || value->kind != VALUE_REAL)
        goto decline;
    reg[op->target] = value->real;
    VM_FUSED_NEXT

load_builtin: {
    // A float field of self or a row's reader is read in place, which calls nothing out; anything
    // else as push.v reads it, into an item of our own (a getter's error names this instruction).
    const auto id = static_cast<int32_t>(op->operandWord & VM_VAR_ID_MASK);
    const BuiltinVariable* row = Variable_GetBuiltIn(id);
    if (VMFast::ReadBuiltinInPlace(row, r.self, &reg[op->target])) {
        VM_FUSED_NEXT
    }
    alignas(16) uint8_t item[VM_VAR_ITEM_SIZE];
    start = op->start;
    taken = op->taken;
    r.pc = op->pcAfter;
    if (VMFast::PushBuiltinByGetter(id, row, item, r, ctx) == nullptr) {
        VM_FUSED_CALLED_OUT(start, sp - taken)
        goto decline;
    }
    value = VM_Var(item);
    const bool real = value->kind == VALUE_REAL;
    const double read = value->real;
    if (!real)
        ScriptValue::Free(value);
    VM_FUSED_CALLED_OUT(start, sp - taken)
    if (!real)
        goto decline;
    reg[op->target] = read;
    VM_FUSED_NEXT
}

load_field: {
    // What the getter of a plain float field reads (ReadBuiltinInPlace), without self the
    // handler's to read.
    if (r.self == nullptr)
        goto decline;
    float field;
    memcpy(&field, reinterpret_cast<const uint8_t*>(r.self) + op->fieldOffset, sizeof field);
    reg[op->target] = static_cast<double>(field);
    VM_FUSED_NEXT
}

load_reader:
    reg[op->target] = op->reader(r.self);
    VM_FUSED_NEXT

load_argument: {
    // argumentK holding a real: what push.v copies out of its slot. K was learnt from the
    // builtin table when the op was made: emptying the table makes the code's tables again.
    const uint32_t slot = op->slot;
    if (g_ArgumentSlots[slot].kind != VALUE_REAL)
        goto load_builtin;
    reg[op->target] = g_ArgumentSlots[slot].real;
    VM_FUSED_NEXT
}

argument_add_constant:
    // An argument that is not a real declines the statement (the handlers read it by the getter).
    if (g_ArgumentSlots[op->slot].kind != VALUE_REAL)
        goto decline;
    reg[op->target] = g_ArgumentSlots[op->slot].real + op->constant;
    VM_FUSED_NEXT

add:
    reg[op->target] = reg[op->left] + reg[op->right];
    VM_FUSED_NEXT

sub:
    reg[op->target] = reg[op->left] - reg[op->right];
    VM_FUSED_NEXT

mul:
    reg[op->target] = reg[op->left] * reg[op->right];
    VM_FUSED_NEXT

divide:
    if (std::fabs(reg[op->right]) < kDivideEpsilon)
        goto decline;
    reg[op->target] = reg[op->left] / reg[op->right];
    VM_FUSED_NEXT

// Integers wrap at 32 bits, as the machine's own integer arithmetic does.
#define VM_FUSED_INT(name, op_)                                                                              \
    name : {                                                                                                  \
        const auto a = static_cast<uint32_t>(static_cast<int32_t>(reg[op->left]));                            \
        const auto b = static_cast<uint32_t>(static_cast<int32_t>(reg[op->right]));                           \
        reg[op->target] = static_cast<double>(static_cast<int32_t>(a op_ b));                                 \
        VM_FUSED_NEXT                                                                                         \
    }

    VM_FUSED_INT(int_add, +)
    VM_FUSED_INT(int_sub, -)
    VM_FUSED_INT(int_mul, *)

truncate:
    reg[op->target] = VM_TruncateToInt(reg[op->left]);
    VM_FUSED_NEXT

add_constant:
    reg[op->target] = reg[op->left] + op->constant;
    VM_FUSED_NEXT

mul_constant:
    reg[op->target] = reg[op->left] * op->constant;
    VM_FUSED_NEXT

div_constant:
    if (std::fabs(op->constant) < kDivideEpsilon)
        goto decline;
    reg[op->target] = reg[op->left] / op->constant;
    VM_FUSED_NEXT

store_slot:
    VM_FUSED_FIND_SLOT
    goto store;

store_slot_read:
    slots[op->slot]->real = reg[op->left];
    VM_FUSED_GO_TO(op->nextOp, op->next)

#define VM_FUSED_STORE_READ(name, computed)                                                                  \
    name : slots[op->slot]->real = (computed);                                                                \
    VM_FUSED_GO_TO(op->nextOp, op->next)

    VM_FUSED_STORE_READ(store_read_add, reg[op->left] + reg[op->right])
    VM_FUSED_STORE_READ(store_read_sub, reg[op->left] - reg[op->right])
    VM_FUSED_STORE_READ(store_read_mul, reg[op->left] * reg[op->right])
    VM_FUSED_STORE_READ(store_read_add_constant, reg[op->left] + op->constant)
    VM_FUSED_STORE_READ(store_read_mul_constant, reg[op->left] * op->constant)

store_user:
    value = VMFast::PlainUserVariable(op->word, op->operandWord, r);
    if (value == nullptr)
        goto decline;
    goto store;

store:
    // What pop.v does with a real: an array is its handler's, a text is released.
    if (value->kind != VALUE_REAL) {
        if (value->Kind() == VALUE_ARRAY)
            goto decline;
        if (value->Kind() == VALUE_STRING)
            MEM_FREE(value->text);
    }
    value->real = reg[op->left];
    value->kind = VALUE_REAL;
    VM_FUSED_GO_TO(op->nextOp, op->next)

// On to the comparison of the slot in `value` with a constant that the op goes on to.
#define VM_FUSED_ONWARD(next)                                                                                \
    {                                                                                                         \
        void* const found_ = kSlotFound[op->onward];                                                          \
        op = (next);                                                                                          \
        goto* found_;                                                                                         \
    }

// A step, and a step followed by its jump back: two labels with the same first lines, as one
// label testing which it is was measurably slower on loops.
add_to_slot:
    VM_FUSED_FIND_SLOT
    if (value->kind != VALUE_REAL)
        goto decline;
    value->real += op->constant;
    if (op->onward != 0) {
        VM_FUSED_ONWARD(op->nextOp)
    }
    VM_FUSED_GO_TO(op->nextOp, op->next)

add_to_slot_jump:
    VM_FUSED_FIND_SLOT
    if (value->kind != VALUE_REAL)
        goto decline;
    value->real += op->constant;
    // The b counts as a branch word. Its own op takes it when the count pumps or the game is
    // being ended (it refuses a backward jump then).
    if (VM_NextBranchPumps() || Code_StopRequested()) {
        op = op->nextOp;
        goto* op->label;
    }
    ++g_VMBranchCount;
    if (op->onward != 0) {
        VM_FUSED_ONWARD(op->jumpOp)
    }
    op = op->jumpOp;
    goto* op->label;

load_element:
    element = VMFastArray::ReadElement(ctx, static_cast<int32_t>(reg[op->right - 1]),
                                       static_cast<int32_t>(op->operandWord & VM_VAR_ID_MASK),
                                       static_cast<int32_t>(reg[op->right]));
    goto element_read;

load_element_at:
    if (!IndexPair(reg, op->right, &row, &column))
        goto decline;
    element = VMFastArray::ReadElementAt(ctx, static_cast<int32_t>(reg[op->right - 1]),
                                         static_cast<int32_t>(op->operandWord & VM_VAR_ID_MASK), row, column);
    goto element_read;

store_element_at:
    if (!IndexPair(reg, op->right, &row, &column) ||
        !VMFastArray::StoreRealAt(ctx, static_cast<int32_t>(reg[op->right - 1]),
                                  static_cast<int32_t>(op->operandWord & VM_VAR_ID_MASK), row, column, reg[op->left]))
        goto decline;
    VM_FUSED_GO_TO(op->nextOp, op->next)

load_slot_index: {
    VM_FUSED_FIND_SLOT
    if (value->kind != VALUE_REAL)
        goto decline;
    const int32_t index = VM_TruncateToInt(value->real);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(ARRAY_ROW_STRIDE))
        goto decline;
    reg[op->target] = index;
    VM_FUSED_NEXT
}

load_element_slot:
    if (!IndexPair(reg, op->right, &row, &column))
        goto decline;
    VM_FUSED_FIND_SLOT
    element = VMFastArray::ReadHeldElement(VMFastArray::ArrayHeldBy(value), value, row, column);
element_read:
    if (element == nullptr || element->kind != VALUE_REAL)
        goto decline;
    reg[op->target] = element->real;
    VM_FUSED_NEXT

store_element_slot:
    if (!IndexPair(reg, op->right, &row, &column))
        goto decline;
    VM_FUSED_FIND_SLOT
    if (!VMFastArray::StoreHeldElement(VMFastArray::ArrayHeldBy(value), value, row, column, reg[op->left]))
        goto decline;
    VM_FUSED_GO_TO(op->nextOp, op->next)

check_index:
    // The check word's handler reports the index out of range.
    if (!(reg[op->left] >= 0 && reg[op->left] < ARRAY_ROW_STRIDE))
        goto decline;
    VM_FUSED_NEXT

truncate_index: {
    const int32_t index = VM_TruncateToInt(reg[op->left]);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(ARRAY_ROW_STRIDE))
        goto decline;
    reg[op->target] = index;
    VM_FUSED_NEXT
}

store_element:
    if (!VMFastArray::StoreReal(ctx, static_cast<int32_t>(reg[op->right - 1]),
                                static_cast<int32_t>(op->operandWord & VM_VAR_ID_MASK),
                                static_cast<int32_t>(reg[op->right]), reg[op->left]))
        goto decline;
    VM_FUSED_GO_TO(op->nextOp, op->next)

store_writer:
    // As WriteBuiltinInPlace, where StoreRow finds the row (no global can share a builtin's id):
    // without self the setter refuses.
    static_assert(VMFast::kLastBuiltinId < USER_VARIABLE_FIRST_ID);
    if (r.self == nullptr)
        goto store_builtin;
    g_ArrayBoundsError.flag = false;  // as around the setter's call
    op->writer(r.self, reg[op->left]);
    VM_FUSED_GO_TO(op->nextOp, op->next)

store_builtin: {
    // A row's writer stores in place, which calls nothing out. The op is not read after the
    // setter's call: the tables may have been made again by then.
    const uint32_t word = op->word;
    const uint32_t pcAfter = op->pcAfter;
    const double stored = reg[op->left];
    r.pc = pcAfter;
    to = op->next;
    first = op->nextOp;
    const BuiltinVariable* row = VMFast::StoreRow(word, op->operandWord);
    if (row != nullptr && VMFast::WriteBuiltinInPlace(row, stored, r.self)) {
        VM_FUSED_GO_TO(first, to)
    }
    if (row == nullptr || !VMFast::SetBuiltin(row, stored, r, ctx)) {
        StoreByHandler(word, pcAfter, stored, sp, r, ctx);
        return {sp, VM_FUSED_RELOAD};
    }
    VM_FUSED_CALLED_OUT(to, sp)
    VM_FUSED_GO_TO(first, to)
}

// The end a branch word goes to as its condition `holds`: a backward jump of a game being ended
// is the branch's own to refuse, also when the stop comes from the pump of its own count; every
// branch word counts, and the count may pump the window's messages.
#define VM_FUSED_BRANCH(holds)                                                                               \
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
        VM_FUSED_CALLED_OUT(to, sp)                                                                           \
    }                                                                                                         \
    VM_FUSED_GO_TO(first, to)

// Each comparison has its own code, so that its outcome is not one more indirect jump.
#define VM_FUSED_COMPARE(name, opcode)                                                                       \
    name:                                                                                                     \
    VM_FUSED_BRANCH(VM_CompareDifference(opcode, reg[op->left] - reg[op->right], Math_GetEpsilon()))          \
    name##_constant:                                                                                          \
    VM_FUSED_BRANCH(VM_CompareDifference(opcode, reg[op->left] - op->constant, Math_GetEpsilon()))            \
    name##_slot:                                                                                              \
    VM_FUSED_FIND_SLOT                                                                                        \
    if (value->kind != VALUE_REAL)                                                                            \
        goto decline;                                                                                         \
    name##_found:                                                                                             \
    VM_FUSED_BRANCH(VM_CompareDifference(opcode, value->real - op->constant, Math_GetEpsilon()))              \
    name##_argument:                                                                                          \
    value = &g_ArgumentSlots[op->slot];                                                                       \
    if (value->kind != VALUE_REAL)                                                                            \
        goto decline;                                                                                         \
    goto name##_found;

    VM_FUSED_COMPARE(slt, VM_OP_SLT)
    VM_FUSED_COMPARE(sle, VM_OP_SLE)
    VM_FUSED_COMPARE(seq, VM_OP_SEQ)
    VM_FUSED_COMPARE(sne, VM_OP_SNE)
    VM_FUSED_COMPARE(sge, VM_OP_SGE)
    VM_FUSED_COMPARE(sgt, VM_OP_SGT)

jump:
    VM_FUSED_BRANCH(true)

spill:
    r.pc = op->pcAfter;
    return {WriteOperands(op->operandWord, op->left, reg, sp), op->originalKind};

take: {
    // The items a call left, each a real, on the running call's own stack.
    if (r.floor - sp < static_cast<ptrdiff_t>(op->word))
        goto decline;
    uint8_t* item = sp + op->word;
    if (op->word == op->left * VM_VAR_ITEM_SIZE) {
        // Only variables take 16 bytes: every item is one (the common case).
        for (int32_t k = 0; k < op->left; ++k) {
            item -= VM_VAR_ITEM_SIZE;
            const ScriptValue* held = VM_Var(item);
            if (held->kind != VALUE_REAL)
                goto decline;
            reg[k] = held->real;
        }
        sp += op->word;
        VM_FUSED_NEXT
    }
    uint32_t types = op->operandWord;
    for (int32_t k = 0; k < op->left; ++k, types >>= 4) {
        const uint32_t type = types & 0xF;
        if (type == VM_TYPE_VAR) {
            item -= VM_VAR_ITEM_SIZE;
            const ScriptValue* held = VM_Var(item);
            if (held->kind != VALUE_REAL)
                goto decline;
            reg[k] = held->real;
        } else if (type == VM_TYPE_DOUBLE) {
            item -= VM_SLOT_SIZE;
            reg[k] = VM_LoadDouble(item);
        } else {
            item -= VM_SLOT_SIZE;
            reg[k] = VM_LoadInt(item);
        }
    }
    sp += op->word;
    VM_FUSED_NEXT
}

call: {
    // The common case enters the callee here, as the call's own fast path would: the arguments
    // go from their registers straight into the argument slots, and the frame lies where they
    // would have lain, below the operands under them. Anything else (an error to report, the
    // stack to grow, a game being ended, tracing) is the call's own kind's, with the operands
    // written as a spill writes them.
    VMFusedCallee& callee = fused->callees[static_cast<size_t>(op->callee)];
    if (callee.generation != g_VMUnitGeneration) {
        if (!VM_FusedResolveCallee(&callee, *op))
            goto spill;
        for (VMFusedOp& leafOp : callee.leaf)
            leafOp.label = kOps[leafOp.opcode];
    }
    const int32_t below = op->left - op->right;
    const uint8_t* arguments = sp - op->word;
    if (ctx->callDepth >= VM_MAX_CALL_DEPTH || g_Options.trace || Code_StopRequested() ||
        arguments + op->right * VM_VAR_ITEM_SIZE - r.base < static_cast<ptrdiff_t>(VM_CALL_FRAME_SIZE))
        goto spill;
    // A callee that only computes its result runs in the caller's registers, unless something
    // watches calls (the profiler counts them, the debugger may stop in them).
    if (!callee.leaf.empty() && !g_VMDebugActive && !Profiler::IsEnabled()) {
        op = callee.leaf.data();
        goto* op->label;
    }
    if (op->word == op->left * VM_VAR_ITEM_SIZE) {
        // Every operand a variable (the common case): they lie below the arguments.
        for (int32_t k = 0; k < below; ++k) {
            sp -= VM_VAR_ITEM_SIZE;
            VM_StoreVarReal(sp, reg[k]);
        }
        sp -= VM_CALL_FRAME_SIZE;
    } else {
        sp = WriteOperands(op->operandWord, below, reg, sp) - VM_CALL_FRAME_SIZE;
    }
    ctx->pc = op->next;
    ctx->operandSize = 4;
    VMCallFrame* frame =
        VM_PushRealCallFrame(ctx, sp, callee.unit, op->right, &reg[below], callee.usesLocals || g_VMDebugActive);
    frame->kinds = r.kinds;
    frame->kindsGeneration = r.kindsGeneration;
    frame->resumeCode = fused;
    frame->resumeOp = op->nextOp;
    // The callee's registers (the stack block and self stay the caller's). The places found are
    // one activation's: a callee that keeps places starts afresh, one that keeps none leaves
    // them to its caller (see `enter`).
    r.kinds = callee.kinds;
    r.kindsGeneration = g_VMCodeGeneration;
    r.code = callee.unit.code;
    r.codeLength = callee.unit.codeLength;
    r.floor = sp;
    r.locals = ctx->locals;
    r.pc = 0;
    if (callee.entry == nullptr || sp - r.base < static_cast<ptrdiff_t>(callee.fused->stackBytes))
        return {sp, VM_FUSED_GO_ON};
    fused = callee.fused;
    op = callee.entry;
    if (fused->usesSlots) {
        found = 0;
        slotsDepth = ctx->callDepth;
    }
    VM_FUSED_THREAD(fused)
    goto* op->label;
}

move:
    reg[op->target] = reg[op->left];
    VM_FUSED_NEXT

leaf_return: {
    // The items the call leaves (its operands below the arguments, then the result) are written
    // where they would lie: the statement taking them gives them back if it declines.
    const int32_t items = op->target + 1;
    reg[op->target] = reg[op->left];
    for (int32_t k = 0; k < items; ++k)
        VM_StoreVarReal(sp - static_cast<uint32_t>(k + 1) * VM_VAR_ITEM_SIZE, reg[k]);
    if (op->nextOp->opcode == VM_FUSED_TAKE) {
        op = op->nextOp + 1;
        goto* op->label;
    }
    sp -= static_cast<uint32_t>(items) * VM_VAR_ITEM_SIZE;
    r.pc = op->next;
    goto resume;
}

ret: {
    // Inside a script call with no with block open, the caller's state comes back as ret's own
    // fast path gives it back; at the code's outermost level ret is its own kind's.
    if (ctx->callDepth <= 0 || ctx->withDepth > 0)
        goto spill;
    const auto* frame = reinterpret_cast<const VMCallFrame*>(ctx->frame);
    const uint8_t* kinds = frame->kinds;
    const uint32_t generation = frame->kindsGeneration;
    VMFusedCode* resumeCode = frame->resumeCode;
    const VMFusedOp* resumeOp = frame->resumeOp;
    ScriptValue result;
    result.real = reg[0];
    result.flags = 0;
    result.kind = VALUE_REAL;
    sp = VM_PopCallFrame(ctx, result);
    if (kinds == nullptr || generation != g_VMCodeGeneration) {
        VM_SwitchRegisters(ctx, &r, kinds, generation);
        goto enter;
    }
    // The caller's registers (the stack block and self are the callee's too).
    r.kinds = kinds;
    r.kindsGeneration = generation;
    r.code = ctx->code;
    r.codeLength = ctx->codeLength;
    r.floor = ctx->frame;
    r.locals = ctx->locals;
    r.pc = ctx->pc;
    if (resumeOp == nullptr)
        goto resume;
    // The caller's statement after the call, as `resume` would find it (one given up since
    // declines at once by its kind).
    fused = resumeCode;
    op = resumeOp;
    goto resume_at;
}

enter:
    // A return moved the registers to the caller's code unit: the statement at its pc runs on
    // when there is one, else the dispatch loop takes it.
    if (r.kinds == nullptr) {
        ctx->pc = r.pc;
        return {sp, VM_FUSED_RELOAD};
    }
resume:
    if (r.kinds[r.pc >> 2] != VM_FAST_FUSED)
        return {sp, VM_FUSED_GO_ON};
    fused = ctx->codeBuffer->kinds.fused.get();
    op = nullptr;
resume_at:
    if (sp - r.base < static_cast<ptrdiff_t>(fused->stackBytes))
        return {sp, VM_FUSED_GO_ON};
    // The places found are those of one activation's variables. A unit that keeps none leaves
    // them be, so that its caller finds them again when it returns (the callee cannot touch the
    // caller's locals, and anything that could change self's variables calls out, which forgets
    // them); a unit that keeps places starts afresh, unless it is the activation returned to.
    if (fused->usesSlots && ctx->callDepth != slotsDepth) {
        found = 0;
        slotsDepth = ctx->callDepth;
    }
    VM_FUSED_THREAD(fused)
    if (op == nullptr)
        op = &fused->ops[static_cast<size_t>(fused->statementAt[r.pc >> 2])];
    goto* op->label;

decline:
    VM_FusedDeclined(fused, ctx->codeBuffer->kinds.table.get(), op->start);
given_up:
    r.pc = op->start;
    return {sp - op->taken, op->originalKind};

#undef VM_FUSED_NEXT
#undef VM_FUSED_THREAD
#undef VM_FUSED_STORE_READ
#undef VM_FUSED_FIND_SLOT
#undef VM_FUSED_CALLED_OUT
#undef VM_FUSED_COMPARE
#undef VM_FUSED_INT
#undef VM_FUSED_BRANCH
#undef VM_FUSED_GO_TO
#undef VM_FUSED_ONWARD
}
