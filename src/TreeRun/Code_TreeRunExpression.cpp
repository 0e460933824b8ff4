// Expressions of the tree interpreter: constants, variables, calls and the operators.
#include "Code/Code_Operator.h"
#include "TreeRun/Code_TreeRun.h"

namespace {

int32_t EvalVariable(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    CodeVariableRef ref;
    if (Code_ResolveVariable(ctx, node, &ref) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    // Resolving comes first because it evaluates the instance and index expressions, which may
    // themselves call code that changes variables; the read then sees the result.
    return Code_ReadVariable(ctx, ref, result);
}

int32_t EvalUnary(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    const CodeNode& operand = node.children[0];
    if (Code_EvalExpression(ctx, operand, result) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    // The operator works in place on the operand's value in result, and an error is placed at the
    // operand, not at the operator.
    return Code_UnaryOperation(ctx->unit, operand.position, node.id, result) ? CODE_RUN_NORMAL : CODE_RUN_ERROR;
}

// Both operands are always evaluated: && and || do not short-circuit.
int32_t EvalBinary(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    // The left value is built straight in result, which then serves as both left operand and
    // destination of the operator.
    if (Code_EvalExpression(ctx, node.children[0], result) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    const CodeNode& rightNode = node.children[1];
    ScriptValue right = ScriptValue::Real(0);
    int32_t outcome = Code_EvalExpression(ctx, rightNode, &right);
    if (outcome == CODE_RUN_NORMAL && !Code_BinaryOperation(ctx->unit, rightNode.position, node.id, result, &right))
        outcome = CODE_RUN_ERROR;
    // Reached on failure too, so a right-hand string is released whichever step went wrong.
    ScriptValue::Free(&right);
    return outcome;
}

}  // namespace

int32_t Code_EvalExpression(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    Code_ResetValue(result);
    // Operands, call arguments and array indexes all come back through here, so this one check
    // bounds how deep an expression can nest.
    if (!Code_TreeStackLeft())
        return Code_RunError(ctx, node.position, CODE_RUN_TOO_DEEP);
    switch (node.kind) {
    case NODE_CONSTANT:
        ScriptValue::Copy(result, &node.value);
        return CODE_RUN_NORMAL;
    case NODE_CALL:
        return Code_EvalFunctionCall(ctx, node, result);
    case NODE_VARIABLE:
    case NODE_PLAIN_VARIABLE:
        return EvalVariable(ctx, node, result);
    case NODE_UNARY:
        return EvalUnary(ctx, node, result);
    case NODE_BINARY:
        return EvalBinary(ctx, node, result);
    default:
        return Code_RunError(ctx, node.position, "(Sub-)expression expected.");
    }
}

// Writes out only when the value is a real; on any failure the caller's number stays as it was and
// typeError is reported at the node's position.
int32_t Code_EvalReal(CodeRunContext* ctx, const CodeNode& node, const char* typeError, double* out)
{
    ScriptValue value = ScriptValue::Real(0);
    int32_t outcome = Code_EvalExpression(ctx, node, &value);
    if (outcome == CODE_RUN_NORMAL) {
        if (value.Kind() == VALUE_REAL)
            *out = value.real;
        else
            outcome = Code_RunError(ctx, node.position, typeError);
    }
    ScriptValue::Free(&value);
    return outcome;
}
