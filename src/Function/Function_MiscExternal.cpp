// The builtins that bind routines of native libraries and call them: external_define with its
// fixed-arity forms, external_call with its forms, and external_free. Failures are reported and
// the game goes on.
#include "Code/Code_Error.h"
#include "Extension/Extension_Dll.h"
#include "Function/Function_Misc.h"

namespace {

constexpr int32_t kDefineLeadingArguments = 5;

bool IsStringType(const ScriptValue* args, int32_t i)
{
    return Function_RoundInt32(Function_Real(args, i)) == 1;
}

// Binds with the argument kinds already checked; reports a failure and answers -1.
void Bind(ScriptValue* result, const ScriptValue* args, int32_t convention, int32_t argc, const bool* stringArgs,
          bool stringResult)
{
    const char* dll = Function_TextOf(&args[0]);
    const char* function = Function_TextOf(&args[1]);
    const int32_t index = dll != nullptr && function != nullptr
                              ? DefineDllFunction(dll, function, convention, argc, stringArgs, stringResult)
                              : -1;
    if (index < 0)
        Error_ShowAction("Error defining an external function.", false);
    Function_SetReal(result, index);
}

// external_defineN: (dll, function, N argument types, result type) for N up to 4; (dll, function,
// result type) with N reals from 5 on. Always the cdecl convention.
void DefineFixed(ScriptValue* result, int32_t argc, const ScriptValue* args, int32_t count)
{
    const int32_t typed = count <= DLL_MAX_STRING_CALL_ARGUMENTS ? count : 0;
    if (!Function_ArgCountIs(argc, 3 + typed))
        return;
    bool stringArgs[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < typed; ++i)
        stringArgs[i] = IsStringType(args, 2 + i);
    Bind(result, args, DLL_CONVENTION_CDECL, count, stringArgs, IsStringType(args, 2 + typed));
}

}  // namespace

FUNCTION_BUILTIN(F_ExternalDefine)
{
    if (argc < kDefineLeadingArguments ||
        argc != Function_RoundInt32(Function_Real(args, 4)) + kDefineLeadingArguments) {
        Error_ShowAction("Wrong number of arguments to external_define()", false);
        return;
    }
    const int32_t count = argc - kDefineLeadingArguments;
    if (count > DLL_MAX_ARGUMENTS) {
        Error_ShowAction("DLL functions can have at most 16 arguments", false);
        return;
    }
    bool stringArgs[DLL_MAX_ARGUMENTS] = {};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = Function_RoundInt32(Function_Real(args, kDefineLeadingArguments + i));
        if (count > DLL_MAX_STRING_CALL_ARGUMENTS && type != 0) {
            Error_ShowAction("DLL functions with more than 4 arguments cannot have string arguments", false);
            return;
        }
        stringArgs[i] = type == 1;
    }
    Bind(result, args, Function_RoundInt32(Function_Real(args, 2)), count, stringArgs, IsStringType(args, 3));
}

// external_call and its fixed-arity forms external_callN: the index, then the arguments.
FUNCTION_BUILTIN(F_ExternalCall)
{
    if (argc < 1 || argc - 1 > DLL_MAX_ARGUMENTS)
        return;
    CallDllFunction(Function_RoundInt32(Function_Real(args, 0)), argc - 1, args + 1, result);
}

FUNCTION_BUILTIN(F_ExternalFree)
{
    if (Function_ArgCountIs(argc, 1))
        FreeDllByName(Function_TextOf(&args[0]));
}

// clang-format off
FUNCTION_BUILTIN(F_ExternalDefine0) { DefineFixed(result, argc, args, 0); }
FUNCTION_BUILTIN(F_ExternalDefine1) { DefineFixed(result, argc, args, 1); }
FUNCTION_BUILTIN(F_ExternalDefine2) { DefineFixed(result, argc, args, 2); }
FUNCTION_BUILTIN(F_ExternalDefine3) { DefineFixed(result, argc, args, 3); }
FUNCTION_BUILTIN(F_ExternalDefine4) { DefineFixed(result, argc, args, 4); }
FUNCTION_BUILTIN(F_ExternalDefine5) { DefineFixed(result, argc, args, 5); }
FUNCTION_BUILTIN(F_ExternalDefine6) { DefineFixed(result, argc, args, 6); }
FUNCTION_BUILTIN(F_ExternalDefine7) { DefineFixed(result, argc, args, 7); }
FUNCTION_BUILTIN(F_ExternalDefine8) { DefineFixed(result, argc, args, 8); }
// clang-format on
