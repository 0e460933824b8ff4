// Starting other programs: execute_program starts one itself (no shell, PATH looked up, the
// arguments split as Support_Arguments.h says), execute_shell hands a document or address to the
// desktop's opener. A program that cannot be started is known before either returns.
#include "Function/Function_FileSystemBuiltins.h"

#include "Base/Base_Console.h"
#include "Support/Support_Shell.h"
#include "Support/Support_ShownText.h"

namespace {

void SetStarted(ScriptValue* result, bool started, const char* program)
{
    if (started)
        return;
    DebugConsole.Output("Cannot execute %s\n", Support_ShownText(program).c_str());
    Function_SetReal(result, -1);
}

}  // namespace

void F_ExecuteProgram(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* program = File_TextArg(argc, 3, args, 0);
    const char* arguments = program != nullptr ? Arg_GetString(&args[1], 2) : nullptr;
    if (arguments == nullptr)
        return;
    if (!Function_IsNumber(&args[2])) {
        Function_Real(args, 2);  // the type report; nothing starts
        return;
    }
    const bool wait = Function_Real(args, 2) >= 0.5;
    SetStarted(result, Support_ExecuteProgram(program, arguments, nullptr, wait), program);
}

void F_ExecuteShell(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    const char* program = File_TextArg(argc, 2, args, 0);
    const char* arguments = program != nullptr ? Arg_GetString(&args[1], 2) : nullptr;
    if (arguments == nullptr)
        return;
    SetStarted(result, Support_ShellExecute(program, arguments, nullptr), program);
}
