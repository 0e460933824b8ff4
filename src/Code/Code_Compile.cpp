// The compile step of a code unit: lexer, resolver, parser and post-pass in turn, then the
// bytecode generator unless the tree interpreter was chosen.
#include <memory>

#include "Code/Code_Compiler.h"
#include "Code/Code_Phase1.h"
#include "Code/Code_Phase2.h"
#include "Code/Code_Phase3.h"
#include "Code/Code_Phase4.h"
#include "Code/Code_Tree.h"
#include "Code/VM_Gen.h"
#include "Base/Base_CommandLineOptions.h"

bool Code_CompilerAvailable()
{
    return true;
}

// The new tree stays in a local owner until every phase has passed, so a failure returns before
// this function replaces the unit's former tree.
bool Code_CompileTree(CCode* code)
{
    CodeTokenList tokens;
    if (!Code_Lex(code, &tokens))
        return false;
    CodeResolvedList resolved;
    if (!Code_ResolveTokens(code, tokens, &resolved))
        return false;
    auto tree = std::make_unique<CodeNode>();
    const bool parsed = code->kind == CODE_KIND_EXPRESSION ? Code_ParseExpression(code, resolved, tree.get())
                                                           : Code_ParseProgram(code, resolved, tree.get());
    if (!parsed || !Code_PostPass(code, tree.get()))
        return false;
    // Tested after the post-pass, so the root is seen as that phase left it. The changed kind is
    // what later makes Code_GenerateBytecode skip the unit.
    if (code->kind == CODE_KIND_EXPRESSION && tree->IsConstant()) {
        code->kind = CODE_KIND_CONSTANT;
        ScriptValue::Set(&code->constant, &tree->value);
    }
    // Frees the former tree while code->tree still points to it; release() then makes the unit the
    // owner of the new one.
    Code_FreeTree(code->tree);
    code->tree = tree.release();
    return true;
}

bool Code_GenerateBytecode(CCode* code)
{
    if (code->tree == nullptr || code->kind == CODE_KIND_CONSTANT) {
        // Finishing a generator that was given no tree leaves the unit without bytecode and line
        // table, replacing those of an earlier compile.
        VMGen none(code);
        VMGen_Finish(&none, code);
        return true;
    }
    VMGen gen(code);
    const bool made =
        code->kind == CODE_KIND_EXPRESSION ? VMGen_Expression(&gen, *code->tree) : VMGen_Program(&gen, *code->tree);
    // Runs after a failed generation too, which is why the result waits in `made`.
    VMGen_Finish(&gen, code);
    return made;
}

bool Code_CompileUnit(CCode* code)
{
    if (!Code_CompileTree(code))
        return false;
    return !g_Options.useBytecode || Code_GenerateBytecode(code);
}

void Code_Compiler_Free() {}
