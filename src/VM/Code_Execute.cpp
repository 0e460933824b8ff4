// Running a code unit: its compiled function, its bytecode on the virtual machine, its constant,
// or its statement tree on the tree interpreter ("-oldexec").
#include "Base/Base_Console.h"
#include "Code/Code_Compiler.h"
#include "Code/Code_Error.h"
#include "Code/Code_Main.h"
#include "Code/Code_Stop.h"
#include "Support/Support_ShownText.h"
#include "VM/Code_MachineRun.h"

namespace {

void CopyConstant(const CCode* code, ScriptValue* result)
{
    if (result != nullptr)
        ScriptValue::Set(result, &code->constant);
}

bool RunWithMachine(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    if (code->kind == CODE_KIND_CONSTANT) {
        CopyConstant(code, result);
        return true;
    }
    if (code->kind != CODE_KIND_PROGRAM && code->kind != CODE_KIND_EXPRESSION)
        return true;
    if (code->compiledEntry != nullptr) {
        // As no machine run starts while the game is being ended, no compiled function does.
        if (code->compiledEntry->function != nullptr && !Code_StopRequested())
            code->compiledEntry->function(self, other);
        return true;
    }
    if (code->bytecode != nullptr) {
        Code_RunOnMachine(self, other, code, result);
        return true;
    }
    // Neither a function nor bytecode (a code id the table does not hold, or a file without its
    // code): the unit does nothing, which is told once so that the silence has a cause.
    if (!code->reportedEmpty) {
        code->reportedEmpty = true;
        DebugConsole.Output("Code %s (id %d) has no code to run; it does nothing\n",
                            code->name != nullptr ? Support_ShownText(code->name).c_str() : "<unnamed>", code->codeId);
    }
    return true;
}

bool RunWithTree(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    if (!code->compiled) {
        Error_CompileError(code->source, code->kind, 0, "Internal Error: Executing non-compiled code->");
        return false;
    }
    if (code->kind == CODE_KIND_CONSTANT) {
        CopyConstant(code, result);
        return true;
    }
    if (self == nullptr || other == nullptr) {
        Error_CompileError(code->source, code->kind, 0, "Internal Error: Executing code for nil instance.");
        return false;
    }
    return Code_RunTree(self, other, code, result);
}

}  // namespace

bool Code_Execute(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    Error_ClearFlag();
    if (code == nullptr)
        return true;
    if (g_Options.useBytecode)
        return RunWithMachine(self, other, code, result);
    return RunWithTree(self, other, code, result);
}

bool Code_ExecuteReportError(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    if (Code_Execute(self, other, code, result))
        return true;
    Error_ShowAction(Error_GetLastText(), false);
    Error_ClearFlag();
    return false;
}

bool Code_ExecuteOrErrorText(CGameInstance* self, CGameInstance* other, CCode* code, ScriptValue* result)
{
    if (Code_Execute(self, other, code, result))
        return true;
    if (result != nullptr) {
        ScriptValue::Free(result);
        *result = ScriptValue::String("ERROR");
    }
    return false;
}
