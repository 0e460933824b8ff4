// The register machine: runs the register form of the running code unit (VM_RegForm.h), one case
// per instruction with its fast path and its fallback side by side. The fallback runs the covered
// bytecode through the handlers, which stay the definition of every error and edge rule. Anything
// that changes the running code, its floor or its form (a call, a return, a with block, a grown
// stack, a patched word, an attached debugger) leaves the form's loop, and the machine takes up
// the new state at the bytecode offset the handlers left.
#include "VM/VM_RegRun.h"

#include <cmath>

#include "Code/Code_Stop.h"
#include "Script/Script_Object.h"
#include "VM/VM_Call.h"
#include "VM/VM_CodeKinds.h"
#include "VM/VM_CompareRules.h"
#include "VM/VM_Debug.h"
#include "VM/VM_Operand.h"
#include "VM/VM_RegForm.h"
#include "VM/VM_Stack.h"
#include "Value/Value_Epsilon.h"
#include "Variable/Variable_Main.h"

bool g_VMRegisterMachine = false;

namespace {

// The user variable a plain access names in the running call's locals or self, when it exists.
ScriptValue* RegLocalVariable(uint32_t word, uint32_t operandWord, const VMContext* ctx)
{
    const auto id = static_cast<int32_t>(operandWord & VM_VAR_ID_MASK);
    CVariableList* list = nullptr;
    switch (VM_WordImmediate(word)) {
    case VM_INSTANCE_LOCAL:
        list = ctx->locals;
        break;
    case VM_INSTANCE_NOT_SPECIFIED:
        if (Variable_GlobalExists(id))
            return nullptr;
        [[fallthrough]];
    default:
        list = Instance_VariablesOf(ctx->self);
        break;
    }
    if (list == nullptr)
        return nullptr;
    VariableNode* node = list->Find(id);
    return node != nullptr ? &node->value : nullptr;
}

// A numeric slot as a real (and as an integer when it is one); false for a variable that holds
// no real.
[[gnu::always_inline]] inline bool RegNumber(const uint8_t* p, uint8_t type, double* real, int32_t* whole)
{
    if (type == VMR_TYPE_INT) {
        *whole = VM_LoadInt(p);
        *real = *whole;
        return true;
    }
    if (type == VMR_TYPE_REAL) {
        *real = VM_LoadDouble(p);
        return true;
    }
    const ScriptValue* item = VM_Var(const_cast<uint8_t*>(p));
    if (item->Kind() != VALUE_REAL)
        return false;
    *real = item->real;
    return true;
}

// add, sub, mul and div of two numbers into slot `out`: 32-bit integers that wrap when both are
// integers (not for div), else reals. False, changing nothing, for what the handler must do.
[[gnu::always_inline]] inline bool RegArithmetic(const VMRegInstr& in, double leftReal, int32_t leftWhole,
                                                 double rightReal, int32_t rightWhole, uint8_t* out)
{
    if (in.result == VMR_TYPE_INT) {
        const auto a = static_cast<uint32_t>(leftWhole);
        const auto b = static_cast<uint32_t>(rightWhole);
        const uint32_t value = in.opcode == VM_OP_ADD ? a + b : in.opcode == VM_OP_SUB ? a - b : a * b;
        VM_StoreInt(out, static_cast<int32_t>(value));
        return true;
    }
    if (in.opcode == VM_OP_DIV && std::fabs(rightReal) < kDivideEpsilon)
        return false;
    const double value = in.opcode == VM_OP_ADD   ? leftReal + rightReal
                         : in.opcode == VM_OP_SUB ? leftReal - rightReal
                         : in.opcode == VM_OP_MUL ? leftReal * rightReal
                                                  : leftReal / rightReal;
    if (in.result == VMR_TYPE_VAR)
        VM_StoreVarReal(out, value);
    else
        VM_StoreDouble(out, value);
    return true;
}

// The comparison of slots b and c; false when an operand is not a number.
[[gnu::always_inline]] inline bool RegCompare(const VMRegInstr& in, const uint8_t* floor, bool* value)
{
    double left = 0, right = 0;
    int32_t leftWhole = 0, rightWhole = 0;
    if (!RegNumber(floor - in.b, in.left, &left, &leftWhole) || !RegNumber(floor - in.c, in.right, &right, &rightWhole))
        return false;
    if (in.left == VMR_TYPE_INT && in.right == VMR_TYPE_INT)
        *value = VM_CompareOrder(in.opcode, leftWhole < rightWhole ? -1 : leftWhole > rightWhole ? 1 : 0);
    else
        *value = VM_CompareDifference(in.opcode, left - right, Math_GetEpsilon());
    return true;
}

// Whether the jump may be taken here: a backward jump that must stop the run, or whose count
// pumps the messages, is left to the handler.
[[gnu::always_inline]] inline bool RegMayJump(const VMRegInstr& in)
{
    return !in.backward || !(Code_StopRequested() || VM_NextBranchPumps());
}

// Runs the form from instruction k while the running code, its floor and its form stay; answers
// the stack pointer, with the context's pc at the bytecode to go on with.
uint8_t* RunForm(VMContext* ctx, const VMRegCode& form, int32_t k, uint8_t* sp)
{
    static void* const kLabels[] = {&&handlers,
                                    &&push_int,
                                    &&push_real,
                                    &&push_local,
                                    &&store_local,
                                    &&arith,
                                    &&arith_k,
                                    &&compare,
                                    &&jump,
                                    &&jump_if,
                                    &&compare_jump,
                                    &&update_local,
                                    &&compare_local_jump,
                                    &&update_by_local,
                                    &&leave};
    static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == VMR_OP_COUNT);
    const VMRegInstr* const code = form.code.data();
    const auto count = static_cast<int32_t>(form.code.size());  // the last is VMR_END
    uint8_t* const floor = ctx->frame;
    const uint8_t* const bytes = ctx->code;
    const VMRegInstr* in = nullptr;
    double left = 0, right = 0;
    int32_t leftWhole = 0, rightWhole = 0;
    bool value = false;
    ScriptValue* variable = nullptr;
    ScriptValue* other = nullptr;
    ScriptValue* item = nullptr;
    ScriptValue updated = ScriptValue::Real(0);
    ScriptValue* places[VM_REG_PLACES];
    uint32_t found = 0;  // the places holding a variable, one bit each

#define VMR_GO(index)                                                                                                  \
    do {                                                                                                               \
        in = code + (index);                                                                                           \
        goto* kLabels[in->op];                                                                                         \
    } while (0)
// The variable of a place, found once (nullptr when it does not exist).
#define VMR_FIND(out, place, word, operandWord)                                                                        \
    do {                                                                                                               \
        if ((place) >= 0 && (found & (1u << (place))) != 0) {                                                          \
            out = places[place];                                                                                       \
        } else {                                                                                                       \
            out = RegLocalVariable(word, operandWord, ctx);                                                            \
            if (out != nullptr && (place) >= 0) {                                                                      \
                places[place] = out;                                                                                   \
                found |= 1u << (place);                                                                                \
            }                                                                                                          \
        }                                                                                                              \
    } while (0)
#define VMR_FIND_VARIABLE() VMR_FIND(variable, in->place, in->word, in->operandWord)
#define VMR_NEXT()                                                                                                     \
    do {                                                                                                               \
        sp = floor - in->exit;                                                                                         \
        ++in;                                                                                                          \
        goto* kLabels[in->op];                                                                                         \
    } while (0)

    VMR_GO(k);

push_int:
    VM_StoreInt(floor - in->a, in->whole);
    VMR_NEXT();

push_real:
    VM_StoreDouble(floor - in->a, in->real);
    VMR_NEXT();

push_local:
    VMR_FIND_VARIABLE();
    if (variable == nullptr || variable->Kind() != VALUE_REAL)
        goto handlers;
    // The item is the variable's value as push.v copies it: its kind word with any tag it carries.
    item = VM_Var(floor - in->a);
    item->bits = variable->bits;
    item->flags = 0;
    item->kind = variable->kind;
    VMR_NEXT();

store_local:
    if (!RegNumber(floor - in->b, in->left, &left, &leftWhole))
        goto handlers;
    VMR_FIND_VARIABLE();
    if (variable == nullptr || variable->Kind() != VALUE_REAL)
        goto handlers;
    // As pop.v stores: the value's kind word goes with it (a variable item's, tag and all).
    variable->real = left;
    variable->kind = in->left == VMR_TYPE_VAR ? VM_Var(floor - in->b)->kind : static_cast<uint32_t>(VALUE_REAL);
    VMR_NEXT();

arith:
    if (!RegNumber(floor - in->b, in->left, &left, &leftWhole) ||
        !RegNumber(floor - in->c, in->right, &right, &rightWhole) ||
        !RegArithmetic(*in, left, leftWhole, right, rightWhole, floor - in->a))
        goto handlers;
    VMR_NEXT();

arith_k:
    if (!RegNumber(floor - in->b, in->left, &left, &leftWhole) ||
        !RegArithmetic(*in, left, leftWhole, in->real, in->whole, floor - in->a))
        goto handlers;
    VMR_NEXT();

compare:
    if (!RegCompare(*in, floor, &value))
        goto handlers;
    VM_StoreInt(floor - in->a, value ? 1 : 0);
    VMR_NEXT();

update_local:
    // The new value as the pop's store leaves it: only the real changes.
    VMR_FIND_VARIABLE();
    if (variable == nullptr || variable->Kind() != VALUE_REAL ||
        !RegArithmetic(*in, variable->real, 0, in->real, in->whole, reinterpret_cast<uint8_t*>(&updated)))
        goto handlers;
    variable->real = updated.real;
    variable->kind = VALUE_REAL;  // an operator's result carries no tag
    VMR_NEXT();

compare_local_jump:
    if (!RegMayJump(*in))
        goto handlers;
    VMR_FIND_VARIABLE();
    if (variable == nullptr || variable->Kind() != VALUE_REAL)
        goto handlers;
    value = VM_CompareDifference(in->opcode, variable->real - in->real, Math_GetEpsilon());
    if (VM_CountBranch())
        found = 0;
    sp = floor - in->exit;
    VMR_GO(value == in->sense ? in->target : (in - code) + 1);

update_by_local:
    VMR_FIND_VARIABLE();
    VMR_FIND(other, in->place2, in->word2, in->operandWord2);
    if (variable == nullptr || other == nullptr || variable->Kind() != VALUE_REAL || other->Kind() != VALUE_REAL ||
        !RegArithmetic(*in, variable->real, 0, other->real, 0, reinterpret_cast<uint8_t*>(&updated)))
        goto handlers;
    variable->real = updated.real;
    variable->kind = VALUE_REAL;
    VMR_NEXT();

jump:
    if (!RegMayJump(*in))
        goto handlers;
    if (VM_CountBranch())
        found = 0;  // the pump ran game code
    VMR_GO(in->target);

jump_if:
    if (!RegMayJump(*in))
        goto handlers;
    value = VM_LoadInt(floor - in->b) != 0;
    if (VM_CountBranch())
        found = 0;
    sp = floor - in->exit;
    VMR_GO(value == in->sense ? in->target : (in - code) + 1);

compare_jump:
    if (!RegMayJump(*in) || !RegCompare(*in, floor, &value))
        goto handlers;
    if (VM_CountBranch())
        found = 0;
    sp = floor - in->exit;
    VMR_GO(value == in->sense ? in->target : (in - code) + 1);

handlers:
    // The covered bytecode through its handlers, until it leaves the instruction. They may
    // create or free variables: every place is found again.
    found = 0;
    ctx->pc = in->offset;
    do {
        sp = VM_StepByHandler(ctx, sp);
    } while (ctx->code == bytes && ctx->pc > in->offset && ctx->pc < in->end && !ctx->failed);
    if (ctx->code != bytes || ctx->frame != floor || ctx->failed || g_VMDebugActive ||
        form.generation != g_VMCodeGeneration)
        return sp;
    k = form.IndexAt(ctx->pc);
    if (k < 0 || k >= count || (code[k].entry >= 0 && floor - sp != code[k].entry))
        return sp;
    VMR_GO(k);

leave:
    ctx->pc = form.length;
    return sp;
#undef VMR_GO
#undef VMR_NEXT
#undef VMR_FIND_VARIABLE
#undef VMR_FIND
}

}  // namespace

uint8_t* VM_RegRun(VMContext* ctx, uint8_t* sp)
{
    for (;;) {
        if (ctx->pc >= ctx->codeLength) {
            if (ctx->callDepth <= 0 || ctx->failed)
                return sp;
            sp = VM_EndOfScript(ctx, sp);
            continue;
        }
        // The form serves the code while it is its buffer's, unchanged and not stepped through.
        const VMBuffer* buffer = ctx->codeBuffer;
        const VMRegCode* form = nullptr;
        if (!g_VMDebugActive && buffer != nullptr && buffer->data == ctx->code &&
            (static_cast<uint32_t>(buffer->size) & ~3u) == ctx->codeLength)
            form = VM_RegCodeOf(ctx->codeBuffer);
        const int32_t k = form != nullptr ? form->IndexAt(ctx->pc) : -1;
        if (k < 0 || k >= static_cast<int32_t>(form->code.size()) || form->code[k].entry < 0 ||
            ctx->frame - sp != form->code[k].entry) {
            sp = VM_StepByHandler(ctx, sp);
            continue;
        }
        // Room below for the form's deepest items; growing moves the stack and its floor.
        uint8_t* room = VM_StackReserve(ctx, sp, static_cast<uint32_t>(form->deepest - form->code[k].entry) + 16);
        if (room == nullptr)
            continue;  // the overflow ended the run
        sp = RunForm(ctx, *form, k, room);
    }
}
