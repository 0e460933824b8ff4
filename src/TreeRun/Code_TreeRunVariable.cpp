// Variables in the tree interpreter: the target and index of a variable node, reads and stores
// by instance value (self, other, global, local, all, an object or an instance id).
#include <string>

#include "Code/Code_Operator.h"
#include "TreeRun/Code_TreeRun.h"
#include "Code/Code_Variable.h"

namespace {

constexpr int32_t kIndexLimit = ARRAY_ROW_STRIDE;  // each index is below this

// One index expression: a real, rounded, 0 to 31999.
int32_t EvalIndex(CodeRunContext* ctx, const CodeNode& node, int32_t* index)
{
    double value = 0;
    if (Code_EvalReal(ctx, node, "Wrong type of array index", &value) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    // Rounding comes before the range checks, so -0.4 becomes 0 and is accepted, while 31999.6
    // becomes 32000 and is refused.
    const int32_t rounded = Code_RoundToInt32(value);
    if (rounded < 0)
        return Code_RunError(ctx, node.position, "Negative array index");
    if (rounded >= kIndexLimit)
        return Code_RunError(ctx, node.position, "Array index >= 32000");
    *index = rounded;
    return CODE_RUN_NORMAL;
}

// Reads without reporting: false for a failed read. A variable that was never set answers as the
// unset-variable option says, as it does for the virtual machine.
bool Read(CodeRunContext* ctx, const CodeVariableRef& ref, ScriptValue* out)
{
    switch (ref.instance) {
    case INSTANCE_SELF:
        return Variable_GetValue(ctx->self, ref.id, ref.index, out);
    case INSTANCE_OTHER:
        return Variable_GetValue(ctx->other, ref.id, ref.index, out);
    case INSTANCE_GLOBAL:
        return Variable_GetGlobal(ref.id, ref.index, out);
    case INSTANCE_NOT_SPECIFIED:
        // For a name without an instance, a declared global wins over a variable of self. Write
        // makes the same choice, so that a compound assignment stores into the variable it has
        // read.
        if (Variable_GlobalExists(ref.id))
            return Variable_GetGlobal(ref.id, ref.index, out);
        return Variable_GetValue(ctx->self, ref.id, ref.index, out);
    case INSTANCE_LOCAL:
        // No local was stored yet: this one is unset too.
        if (ctx->locals == nullptr)
            return Variable_ReadUnset(out);
        return ctx->locals->GetVar(ref.id, ref.index, out);
    case INSTANCE_NOONE:
        return false;
    default:
        return Variable_GetOnTarget(ref.instance, ref.id, ref.index, out);
    }
}

// Picks the target by the same cases as Read, and the two must stay in step. Global and local
// stores report success unconditionally; a false from the others becomes the run error in
// Code_WriteVariable.
bool Write(CodeRunContext* ctx, const CodeVariableRef& ref, const ScriptValue* value)
{
    switch (ref.instance) {
    case INSTANCE_SELF:
        return Variable_SetValue(ctx->self, ref.id, ref.index, value);
    case INSTANCE_OTHER:
        return Variable_SetValue(ctx->other, ref.id, ref.index, value);
    case INSTANCE_GLOBAL:
        Variable_SetGlobal(ref.id, ref.index, value);
        return true;
    case INSTANCE_NOT_SPECIFIED:
        if (Variable_GlobalExists(ref.id)) {
            Variable_SetGlobal(ref.id, ref.index, value);
            return true;
        }
        return Variable_SetValue(ctx->self, ref.id, ref.index, value);
    case INSTANCE_LOCAL:
        // The list of locals is created at the first store, which is why Read has to cope with a
        // null one.
        if (ctx->locals == nullptr)
            ctx->locals = std::make_unique<CVariableList>();
        ctx->locals->SetVar(ref.id, ref.index, value);
        return true;
    case INSTANCE_NOONE:
        return false;
    default:
        return Variable_SetOnTarget(ref.instance, ref.id, ref.index, value);
    }
}

}  // namespace

// Turns the node into a reference by evaluating its instance and index expressions once.
// Code_ExecAssignment uses the same reference for the read and the store, so a call inside an
// index does not run twice in a compound assignment.
int32_t Code_ResolveVariable(CodeRunContext* ctx, const CodeNode& node, CodeVariableRef* ref)
{
    ref->id = node.id;
    // Stays -1 when the node has no index expression, which keeps a bare name distinct from index
    // 0.
    ref->index = -1;
    ref->position = node.position;
    // The instance is already stored in the node here, so nothing is evaluated and no index can
    // follow.
    if (node.kind == NODE_PLAIN_VARIABLE) {
        ref->instance = node.instance;
        return CODE_RUN_NORMAL;
    }
    double instance = 0;
    if (Code_EvalReal(ctx, node.children[0], "Wrong type of variable index", &instance) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    // The rounded number may be one of the INSTANCE_ constants, an object or an instance id; Read
    // and Write sort these out later.
    ref->instance = Code_RoundToInt32(instance);
    if (node.ChildCount() < 2)
        return CODE_RUN_NORMAL;
    int32_t first = 0;
    if (EvalIndex(ctx, node.children[1], &first) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    ref->index = first;
    if (node.ChildCount() < 3)
        return CODE_RUN_NORMAL;
    int32_t second = 0;
    if (EvalIndex(ctx, node.children[2], &second) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    // Two indexes are packed into one: [2, 5] gives 2 * 32000 + 5 = 64005. As EvalIndex keeps both
    // below the stride, no two pairs collide, and the largest result, 1023999999, still fits an
    // int32_t.
    ref->index = first * ARRAY_ROW_STRIDE + second;
    return CODE_RUN_NORMAL;
}

int32_t Code_ReadVariable(CodeRunContext* ctx, const CodeVariableRef& ref, ScriptValue* out)
{
    Code_ResetValue(out);
    if (Read(ctx, ref, out))
        return CODE_RUN_NORMAL;
    // Reset again so that a failed read hands nothing half-filled to the caller.
    Code_ResetValue(out);
    std::string message = std::string("Unknown variable ") + Code_Variable_GetName(ref.id);
    // An index of 0 or none at all leaves the bounds hint out, so the message then names just the
    // variable.
    if (ref.index > 0)
        message += " or array index out of bounds";
    return Code_RunError(ctx, ref.position, message.c_str());
}

int32_t Code_WriteVariable(CodeRunContext* ctx, const CodeVariableRef& ref, const ScriptValue* value)
{
    if (Write(ctx, ref, value))
        return CODE_RUN_NORMAL;
    return Code_RunError(ctx, ref.position, "Cannot assign to the variable");
}
