// Stand-ins for the compiler and the tree interpreter until they exist; the definitions move to
// them when they are built. Without a compiler no source text becomes code.
#include "Base/Base_Console.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_Error.h"

namespace {

constexpr const char* kNoCompiler = "The script compiler is not available in this build.";

}  // namespace

bool Code_CompilerAvailable()
{
    return false;
}

bool Code_CompileUnit(CCode* code)
{
    DebugConsole.Output("%s Cannot compile %s\n", kNoCompiler, code->name != nullptr ? code->name : "<unnamed code>");
    Error_CompileError(code->source, code->kind, 0, kNoCompiler);
    return false;
}

void Code_FreeTree(CodeNode*) {}

bool Code_RunTree(CGameInstance*, CGameInstance*, CCode* code, ScriptValue*)
{
    Error_CompileError(code->source, code->kind, 0, kNoCompiler);
    return false;
}
