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

// The new value of a compound assignment: the current value <op> the value, into `value`. A
// variable that was never set counts as the unset-variable option says: 0, or an error.
int32_t Combine(CodeRunContext* ctx, const CodeVariableRef& target, int32_t op, const CodeNode& valueNode,
                ScriptValue* value)
{
    ScriptValue current = ScriptValue::Real(0);
    int32_t outcome = Code_ReadVariable(ctx, target, &current);
    if (outcome == CODE_RUN_NORMAL && !Code_BinaryOperation(ctx->unit, valueNode.position, op, &current, value))
        outcome = CODE_RUN_ERROR;
    if (outcome == CODE_RUN_NORMAL) {
        ScriptValue::Free(value);
        *value = current;
    } else {
        ScriptValue::Free(&current);
    }
    return outcome;
}

}  // namespace

int32_t Code_ExecAssignment(CodeRunContext* ctx, const CodeNode& node)
{
    CodeVariableRef target;
    if (Code_ResolveVariable(ctx, node.children[0], &target) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    const CodeNode& valueNode = node.children[1];
    ScriptValue value = ScriptValue::Real(0);
    int32_t outcome = Code_EvalExpression(ctx, valueNode, &value);
    const int32_t op = OperatorOf(node.id);
    if (outcome == CODE_RUN_NORMAL && op != 0)
        outcome = Combine(ctx, target, op, valueNode, &value);
    if (outcome == CODE_RUN_NORMAL)
        outcome = Code_WriteVariable(ctx, target, &value);
    ScriptValue::Free(&value);
    return outcome;
}
