// Calls in the tree interpreter: builtins, scripts and extension functions.
#include <cstdio>

#include "Code/Code_Arguments.h"
#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "TreeRun/Code_TreeRun.h"
#include "Script/Script_Main.h"
#include "Services/Extension.h"

namespace {

// The evaluated arguments of one call, released when the call is over.
class CCallArguments {
public:
    CCallArguments()
    {
        for (ScriptValue& value : m_values)
            value = ScriptValue::Real(0);
    }
    ~CCallArguments()
    {
        for (ScriptValue& value : m_values)
            ScriptValue::Free(&value);
    }
    CCallArguments(const CCallArguments&) = delete;
    CCallArguments& operator=(const CCallArguments&) = delete;

    ScriptValue* Values() { return m_values; }

private:
    ScriptValue m_values[CODE_ARGUMENT_SLOTS];
};

int32_t CallBuiltin(CodeRunContext* ctx, const CodeNode& node, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    BuiltinEntry* entry = Code_Function_Get(node.id);
    if (entry == nullptr || entry->handler == nullptr)
        return Code_RunError(ctx, node.position, "Unknown function or script.");
    g_CurrentBuiltin = entry;
    ++entry->callCount;
    entry->handler(result, ctx->self, ctx->other, argc, args);
    return CODE_RUN_NORMAL;
}

// A failed script run has recorded its error ("In script <name>:" and the script's own error).
int32_t CallScript(CodeRunContext* ctx, const CodeNode& node, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    const int32_t index = node.id - FUNCTION_SCRIPT_BASE;
    if (!Script_Exists(index))
        return Code_RunError(ctx, node.position, "Unknown function or script.");
    if (Script_Execute(index, ctx->self, ctx->other, argc, result, args))
        return CODE_RUN_NORMAL;
    // A script whose run failed leaves its error recorded; keep a text for any other refusal.
    if (!Error_FlagIsSet())
        return Code_RunError(ctx, node.position, "Script call failed.");
    return CODE_RUN_ERROR;
}

int32_t CallExtension(CodeRunContext* ctx, const CodeNode& node, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    if (CallExtensionFunction(node.id - FUNCTION_EXTENSION_BASE, ctx->self, ctx->other, argc, args, result))
        return CODE_RUN_NORMAL;
    if (!Error_FlagIsSet())
        return Code_RunError(ctx, node.position, "Extension function call failed.");
    return CODE_RUN_ERROR;
}

}  // namespace

int32_t Code_EvalFunctionCall(CodeRunContext* ctx, const CodeNode& node, ScriptValue* result)
{
    Code_ResetValue(result);
    const int32_t argc = node.ChildCount();
    // The parser allows no more; a tree made otherwise is refused rather than cut.
    if (argc > CODE_ARGUMENT_SLOTS)
        return Code_RunError(ctx, node.position, "Wrong number of arguments to function or script.");
    CCallArguments arguments;
    ScriptValue* args = arguments.Values();
    for (int32_t i = 0; i < argc; ++i) {
        if (Code_EvalExpression(ctx, node.children[i], &args[i]) != CODE_RUN_NORMAL)
            return CODE_RUN_ERROR;
    }
    int32_t outcome;
    if (node.id >= FUNCTION_EXTENSION_BASE)
        outcome = CallExtension(ctx, node, argc, args, result);
    else if (node.id >= FUNCTION_SCRIPT_BASE)
        outcome = CallScript(ctx, node, argc, args, result);
    else
        outcome = CallBuiltin(ctx, node, argc, args, result);
    // Code that the call ran may have failed and been dealt with (a builtin that turns a failed
    // run into a value): its error must not hide a later error of this run.
    if (outcome == CODE_RUN_NORMAL)
        Error_ClearFlag();
    return outcome;
}
