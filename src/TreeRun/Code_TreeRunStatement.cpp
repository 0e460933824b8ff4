// Statements of the tree interpreter: the dispatch by node kind, statement lists, if, return,
// exit, break, continue and the declarations.
#include "Code/Code_Stop.h"
#include "TreeRun/Code_TreeRun.h"

namespace {

int32_t ExecList(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    for (const CodeNode& statement : node.children) {
        Code_ResetValue(result);
        const int32_t outcome = Code_ExecStatement(ctx, statement, result);
        if (outcome != CODE_RUN_NORMAL)
            return outcome;
    }
    return CODE_RUN_NORMAL;
}

// True above 0.5 (0.5 itself is false).
int32_t ExecIf(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    double condition = 0;
    if (Code_EvalReal(ctx, node.children[0], "Expression expected", &condition) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    if (condition > 0.5)
        return Code_ExecStatement(ctx, node.children[1], result);
    if (node.ChildCount() > 2)
        return Code_ExecStatement(ctx, node.children[2], result);
    return CODE_RUN_NORMAL;
}

int32_t ExecReturn(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    if (Code_EvalExpression(ctx, node.children[0], result) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    return CODE_RUN_EXIT;
}

// Each name becomes a declared global with its variable in the global list.
int32_t ExecGlobalVar(const CodeNode& node)
{
    for (const CodeNode& name : node.children)
        Variable_AddGlobal(name.id);
    return CODE_RUN_NORMAL;
}

}  // namespace

int32_t Code_ExecStatement(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    // The game is being ended: every statement still to run leaves its code unit.
    if (Code_StopRequested())
        return CODE_RUN_EXIT;
    if (!Code_TreeStackLeft())
        return Code_RunError(ctx, node.position, CODE_RUN_TOO_DEEP);
    switch (node.kind) {
    case NODE_BLOCK:
        return ExecList(ctx, node, result);
    case NODE_CALL:
        return Code_EvalFunctionCall(ctx, node, result);
    case NODE_ASSIGN:
        return Code_ExecAssignment(ctx, node);
    case NODE_IF:
        return ExecIf(ctx, node, result);
    case NODE_WHILE:
    case NODE_DO:
    case NODE_FOR:
    case NODE_REPEAT:
        return Code_ExecLoop(ctx, node, result);
    case NODE_WITH:
        return Code_ExecWith(ctx, node, result);
    case NODE_SWITCH:
        return Code_ExecSwitch(ctx, node, result);
    case NODE_RETURN:
        return ExecReturn(ctx, node, result);
    case NODE_EXIT:
        return CODE_RUN_EXIT;
    case NODE_BREAK:
        return CODE_RUN_BREAK;
    case NODE_CONTINUE:
        return CODE_RUN_CONTINUE;
    case NODE_VAR:
        return CODE_RUN_NORMAL;
    case NODE_GLOBALVAR:
        return ExecGlobalVar(node);
    case NODE_CASE:
    case NODE_CASE_CONSTANT:
        return Code_RunError(ctx, node.position, "Case statement only allowed inside switch statement.");
    case NODE_DEFAULT:
        return Code_RunError(ctx, node.position, "Default statement only allowed inside switch statement.");
    default:  // the empty statement too
        return Code_RunError(ctx, node.position, "Statement expected.");
    }
}
