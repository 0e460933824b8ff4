// The loops of the tree interpreter: while, do ... until, for and repeat.
#include "Code/Code_Operator.h"
#include "TreeRun/Code_TreeRun.h"
#include "Support/Support_MessagePump.h"

namespace {

// Every this many loop iterations the window messages are pumped.
constexpr uint32_t kPumpInterval = 4096;
uint32_t s_iterations = 0;

// A loop condition is true from 0.5 once rounded to single precision (so 0.49999999 is true).
// Only values near 0.5 are rounded, which keeps larger ones clear of an out-of-range conversion.
bool LoopTrue(double value)
{
    if (value >= 0.5)
        return true;
    return value > 0.25 && static_cast<float>(value) >= 0.5f;
}

int32_t Condition(CodeRunContext* ctx, const CodeNode& node, const char* typeError, bool* holds)
{
    double value = 0;
    if (Code_EvalReal(ctx, node, typeError, &value) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    *holds = LoopTrue(value);
    return CODE_RUN_NORMAL;
}

// How a loop goes on after its body: 1 to the next iteration, 0 to leave with `*outcome`.
bool GoesOn(int32_t body, int32_t* outcome)
{
    Code_TreeCountIteration();
    if (body == CODE_RUN_NORMAL || body == CODE_RUN_CONTINUE)
        return true;
    *outcome = body == CODE_RUN_BREAK ? CODE_RUN_NORMAL : body;
    return false;
}

int32_t ExecWhile(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    int32_t outcome = CODE_RUN_NORMAL;
    for (;;) {
        bool holds = false;
        if (Condition(ctx, node.children[0], "bool expression expected", &holds) != CODE_RUN_NORMAL)
            return CODE_RUN_ERROR;
        if (!holds)
            return CODE_RUN_NORMAL;
        Code_ResetValue(result);
        if (!GoesOn(Code_ExecStatement(ctx, node.children[1], result), &outcome))
            return outcome;
    }
}

int32_t ExecDo(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    int32_t outcome = CODE_RUN_NORMAL;
    for (;;) {
        Code_ResetValue(result);
        if (!GoesOn(Code_ExecStatement(ctx, node.children[0], result), &outcome))
            return outcome;
        bool holds = false;
        if (Condition(ctx, node.children[1], "bool expression expected", &holds) != CODE_RUN_NORMAL)
            return CODE_RUN_ERROR;
        if (holds)
            return CODE_RUN_NORMAL;
    }
}

// The initial and step statements' own results (a break in them too) are handed on as they are.
int32_t ExecFor(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    int32_t outcome = Code_ExecStatement(ctx, node.children[0], result);
    if (outcome != CODE_RUN_NORMAL)
        return outcome;
    for (;;) {
        bool holds = false;
        if (Condition(ctx, node.children[1], "Expression expected", &holds) != CODE_RUN_NORMAL)
            return CODE_RUN_ERROR;
        if (!holds)
            return CODE_RUN_NORMAL;
        Code_ResetValue(result);
        if (!GoesOn(Code_ExecStatement(ctx, node.children[3], result), &outcome))
            return outcome;
        outcome = Code_ExecStatement(ctx, node.children[2], result);
        if (outcome != CODE_RUN_NORMAL)
            return outcome;
    }
}

// The count rounded to the nearest integer (ties to even); none for 0 or less.
int32_t ExecRepeat(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    double count = 0;
    if (Code_EvalReal(ctx, node.children[0], "Repeat count must be a number", &count) != CODE_RUN_NORMAL)
        return CODE_RUN_ERROR;
    const int32_t times = Code_RoundToInt32(count);
    int32_t outcome = CODE_RUN_NORMAL;
    for (int32_t i = 0; i < times; ++i) {
        Code_ResetValue(result);
        if (!GoesOn(Code_ExecStatement(ctx, node.children[1], result), &outcome))
            return outcome;
    }
    return CODE_RUN_NORMAL;
}

}  // namespace

void Code_TreeCountIteration()
{
    if ((++s_iterations % kPumpInterval) == 0)
        Support_PumpMessages();
}

int32_t Code_ExecLoop(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    switch (node.kind) {
    case NODE_WHILE:
        return ExecWhile(ctx, node, result);
    case NODE_DO:
        return ExecDo(ctx, node, result);
    case NODE_FOR:
        return ExecFor(ctx, node, result);
    default:
        return ExecRepeat(ctx, node, result);
    }
}
