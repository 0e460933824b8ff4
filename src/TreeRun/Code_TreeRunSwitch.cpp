// The switch statement of the tree interpreter: the first label that matches (a default label as
// soon as the scan reaches it) starts the run of the statements after it, to the end of the body.
#include <cstring>

#include "TreeRun/Code_TreeRun.h"

namespace {

bool IsLabel(const CodeNode& node)
{
    return node.kind == NODE_CASE || node.kind == NODE_CASE_CONSTANT || node.kind == NODE_DEFAULT;
}

// Same kind and equal: reals exactly, strings byte for byte (no text is the empty string).
bool Matches(const ScriptValue& label, const ScriptValue& value)
{
    if (label.Kind() != value.Kind())
        return false;
    switch (value.Kind()) {
    case VALUE_REAL:
        return label.real == value.real;
    case VALUE_STRING:
        return std::strcmp(label.text != nullptr ? label.text : "", value.text != nullptr ? value.text : "") == 0;
    default:
        return label.bits == value.bits;
    }
}

// The index of the matching label among the children, 0 when none matches.
int32_t FindLabel(CodeRunContext* ctx, const CodeNode& node, const ScriptValue& value, int32_t* found)
{
    *found = 0;
    for (int32_t i = 1; i < node.ChildCount(); ++i) {
        const CodeNode& child = node.children[i];
        if (child.kind == NODE_DEFAULT) {
            *found = i;
            return CODE_RUN_NORMAL;
        }
        if (child.kind == NODE_CASE_CONSTANT && Matches(child.children[0].value, value)) {
            *found = i;
            return CODE_RUN_NORMAL;
        }
        if (child.kind != NODE_CASE)
            continue;
        ScriptValue label = ScriptValue::Real(0);
        const int32_t outcome = Code_EvalExpression(ctx, child.children[0], &label);
        const bool match = outcome == CODE_RUN_NORMAL && Matches(label, value);
        ScriptValue::Free(&label);
        if (outcome != CODE_RUN_NORMAL)
            return outcome;
        if (match) {
            *found = i;
            return CODE_RUN_NORMAL;
        }
    }
    return CODE_RUN_NORMAL;
}

}  // namespace

int32_t Code_ExecSwitch(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    ScriptValue value = ScriptValue::Real(0);
    int32_t start = 0;
    int32_t outcome = Code_EvalExpression(ctx, node.children[0], &value);
    if (outcome == CODE_RUN_NORMAL)
        outcome = FindLabel(ctx, node, value, &start);
    ScriptValue::Free(&value);
    if (outcome != CODE_RUN_NORMAL)
        return outcome;
    if (start == 0)
        return CODE_RUN_NORMAL;
    for (int32_t i = start + 1; i < node.ChildCount(); ++i) {
        const CodeNode& statement = node.children[i];
        if (IsLabel(statement))
            continue;
        Code_ResetValue(result);
        outcome = Code_ExecStatement(ctx, statement, result);
        if (outcome == CODE_RUN_BREAK)
            return CODE_RUN_NORMAL;
        if (outcome != CODE_RUN_NORMAL)
            return outcome;
    }
    return CODE_RUN_NORMAL;
}
