// Feeds arbitrary text to the script compiler: lexer, resolver, parser and post-pass, as a program
// and as an expression. Every phase must end with a tree or a compile error, and the bytecode
// generated from a tree must pass the virtual machine's load-time check.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Code/Code_Constant.h"
#include "Code/Code_Error.h"
#include "Corvantix/Corvantix_Hosts.h"
#include "Code/Code_Function.h"
#include "Code/Code_Main.h"
#include "Code/Code_Phase1.h"
#include "Code/Code_Phase2.h"
#include "Code/Code_Phase3.h"
#include "Code/Code_Phase4.h"
#include "Code/Code_Variable.h"
#include "Code/VM_Gen.h"
#include "Code/VM_GenStrings.h"
#include "VM/VM_Verify.h"
#include "Script/Script_Main.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

// Builtins of several argument counts and the builtin constants, so that calls and constant
// names bind as in a game.
void PrepareCompilerNames()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    Corvantix_InstallHosts();
    Code_Function_Add("fz_none", nullptr, 0);
    Code_Function_Add("fz_one", nullptr, 1);
    Code_Function_Add("fz_two", nullptr, 2);
    Code_Function_Add("fz_any", nullptr, -1);
    if (Code_Constant_Count() == 0)
        Code_Constant_Init();
}

// The generated code of a tree must pass the check that data-file bytecode passes.
void GenerateAndVerify(CCode* unit, const CodeNode& root, bool isExpression)
{
    VMGen gen(unit);
    const bool made = isExpression ? VMGen_Expression(&gen, root) : VMGen_Program(&gen, root);
    if (!made)
        return;
    VMVerifyLimits limits;
    limits.stringCount = VMGen_RuntimeStringEnd();
    limits.builtinVariableCount = Variable_BuiltInCount();
    limits.userVariableCount = Code_Variable_Count();
    limits.builtinCount = Code_Function_Count();
    limits.scriptCount = Script_Count();
    char error[256] = "";
    if (!VM_VerifyCode(gen.code->data, gen.code->Written(), limits, error, sizeof error)) {
        std::fprintf(stderr, "generated code fails its check: %s\n", error);
        std::abort();
    }
}

void CompileFrontEnd(const char* text, bool isExpression)
{
    CCode unit(text, isExpression);
    CodeTokenList tokens;
    CodeResolvedList resolved;
    CodeNode root;
    if (!Code_Lex(&unit, &tokens) || !Code_ResolveTokens(&unit, tokens, &resolved))
        return;
    const bool parsed =
        isExpression ? Code_ParseExpression(&unit, resolved, &root) : Code_ParseProgram(&unit, resolved, &root);
    if (parsed && Code_PostPass(&unit, &root))
        GenerateAndVerify(&unit, root, isExpression);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareCompilerNames();
    // Source texts end at their first zero byte, as they do in the game data.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CompileFrontEnd(text.c_str(), false);
    CompileFrontEnd(text.c_str(), true);
    Error_ClearFlag();
    return 0;
}
