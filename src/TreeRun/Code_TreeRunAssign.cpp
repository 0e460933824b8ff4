// Assignments in the tree interpreter: = and the compound forms += -= *= /= |= &= ^=.
#include "Code/Code_Operator.h"
#include "Code/Code_Phase1.h"
#include "TreeRun/Code_TreeRun.h"

namespace {

// The operator a compound assignment applies; 0 for a plain store.
int32_t OperatorOf(int32_t assignToken)
{
    switch (assignToken) {
    case TOKEN_ADD_ASSIGN:
        return TOKEN_PLUS;
    case TOKEN_SUB_ASSIGN:
        return TOKEN_MINUS;
    case TOKEN_MUL_ASSIGN:
        return TOKEN_TIMES;
    case TOKEN_DIV_ASSIGN:
        return TOKEN_DIVIDE;
    case TOKEN_OR_ASSIGN:
        return TOKEN_BIT_OR;
    case TOKEN_AND_ASSIGN:
        return TOKEN_BIT_AND;
    case TOKEN_XOR_ASSIGN:
        return TOKEN_BIT_XOR;
    default:
        return 0;
    }
}

// The new value of a compound assignment: the current value <op> the value, into `value`
// (`current` is left holding real 0).
int32_t Combine(CodeRunContext* ctx, int32_t op, const CodeNode& valueNode, ScriptValue* current, ScriptValue* value)
{
    if (!Code_BinaryOperation(ctx->unit, valueNode.position, op, current, value))
        return CODE_RUN_ERROR;
    ScriptValue::Free(value);
    *value = *current;
    *current = ScriptValue::Real(0);
    return CODE_RUN_NORMAL;
}

}  // namespace

int32_t Code_ExecAssignment(CodeRunContext* ctx, const CodeNode& node)
{
    CodeVariableRef target;
    if (Code_ResolveVariable(ctx, node.children[0], &target) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    const CodeNode& valueNode = node.children[1];
    const int32_t op = OperatorOf(node.id);
    // A compound assignment reads its variable before the value is worked out, as the machine
    // does (a call in the value may change the variable). One never set counts as the
    // unset-variable option says: 0, or an error.
    ScriptValue current = ScriptValue::Real(0);
    int32_t outcome = op != 0 ? Code_ReadVariable(ctx, target, &current) : CODE_RUN_NORMAL;
    ScriptValue value = ScriptValue::Real(0);
    if (outcome == CODE_RUN_NORMAL)
        outcome = Code_EvalExpression(ctx, valueNode, &value);
    if (outcome == CODE_RUN_NORMAL && op != 0)
        outcome = Combine(ctx, op, valueNode, &current, &value);
    if (outcome == CODE_RUN_NORMAL)
        outcome = Code_WriteVariable(ctx, target, &value);
    ScriptValue::Free(&current);
    ScriptValue::Free(&value);
    return outcome;
}
