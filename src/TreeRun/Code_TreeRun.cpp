// The entry of the tree interpreter: one run of a compiled unit with its own context.
#include "TreeRun/Code_TreeRun.h"

#include "Code/Code_Compiler.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"

int32_t Code_RunError(const CodeRunContext* ctx, int32_t position, const char* message)
{
    // Without a unit the error is still recorded, with no source text and as a program.
    const CCode* unit = ctx->unit;
    Error_CompileError(unit != nullptr ? unit->source : nullptr, unit != nullptr ? unit->kind : CODE_KIND_PROGRAM,
                       position, message);
    return CODE_RUN_ERROR;
}

void Code_ResetValue(ScriptValue* value)
{
    // Frees what the value holds before it is overwritten, so it must already be a valid value.
    ScriptValue::Free(value);
    *value = ScriptValue::Real(0);
}

int32_t Code_ExecProgram(CodeRunContext* ctx, const CodeNode& root, ScriptValue* result)
{
    if (root.kind == NODE_EMPTY_PROGRAM)
        return CODE_RUN_NORMAL;
    if (root.kind != NODE_BLOCK)
        return Code_RunError(ctx, root.position, "This is not a program.");
    return Code_ExecStatement(ctx, root, result);
}

bool Code_RunTree(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    CodeRunContext ctx;
    ctx.self = self;
    ctx.other = other;
    ctx.unit = code;
    ScriptValue discarded = ScriptValue::Real(0);
    ScriptValue* out = result != nullptr ? result : &discarded;
    // Makes the result real 0 even when the unit has no tree or its program is empty.
    Code_ResetValue(out);
    int32_t outcome = CODE_RUN_NORMAL;
    // A unit without a tree runs nothing and counts as success.
    if (code->tree != nullptr) {
        // The root's form follows the unit's kind: an expression is evaluated straight into `out`,
        // a program must have an empty or block root.
        if (code->kind == CODE_KIND_EXPRESSION)
            outcome = Code_EvalExpression(&ctx, *code->tree, out);
        else
            outcome = Code_ExecProgram(&ctx, *code->tree, out);
    }
    ScriptValue::Free(&discarded);
    // Exit, break and continue that reach the top count as success too.
    return outcome != CODE_RUN_ERROR;
}
