// Stand-in for the tree interpreter until it exists; the definition moves to it when it is
// built. Until then no statement tree runs.
#include "Code/Code_Compiler.h"
#include "Code/Code_Error.h"

bool Code_RunTree(CGameInstance*, CGameInstance*, CCode* code, ScriptValue*)
{
    Error_CompileError(code->source, code->kind, 0, "The tree interpreter is not available in this build.");
    return false;
}
