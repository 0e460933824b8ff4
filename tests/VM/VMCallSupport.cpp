/*
 * Provides builtins that assembled test code calls by function id, to expose what the machine
 * passed: argument slots, argument count and order, self and other. TestBuiltins() registers them
 * on demand and hands out their ids. Results that don't fit a return value go through shared
 * statics, reached by reference from SeenInstances() and TestBuiltinHook().
 */
#include "VM/VMCallSupport.h"

#include <cstring>
#include <string>

#include "Code/Code_Error.h"

namespace {

void ArgumentBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    const int32_t slot = Arg_GetInt32(&args[0], 1);
    // An index outside the slots leaves the result as the caller set it.
    if (slot >= 0 && slot < CODE_ARGUMENT_SLOTS)
        ScriptValue::Copy(result, &g_ArgumentSlots[slot]);
}

void CountBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    *result = ScriptValue::Real(g_ArgumentCount);
}

void ConcatBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t argc, ScriptValue* args)
{
    std::string text;
    // Argument positions count from 1 while args counts from 0; a null text adds nothing.
    for (int32_t i = 0; i < argc; ++i)
        text += Arg_GetString(&args[i], i + 1) != nullptr ? Arg_GetString(&args[i], i + 1) : "";
    *result = ScriptValue::String(text.c_str());
}

void RealBuiltin(ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    *result = ScriptValue::Real(Arg_GetReal(&args[0], 1) + 1);
}

void ReportBuiltin(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args)
{
    Error_ShowAction(Arg_GetString(&args[0], 1), false);
}

void SelfBuiltin(ScriptValue*, CGameInstance* self, CGameInstance* other, int32_t, ScriptValue*)
{
    // Entries pile up across calls until a test clears the list.
    SeenInstances().push_back({self, other});
}

void HookBuiltin(ScriptValue*, CGameInstance*, CGameInstance*, int32_t, ScriptValue*)
{
    if (TestBuiltinHook() != nullptr)
        TestBuiltinHook()();
}

}  // namespace

// Registered again whenever another test has emptied the builtin table since.
const VMTestBuiltins& TestBuiltins()
{
    static VMTestBuiltins builtins = {-1, -1, -1, -1, -1, -1, -1};
    int32_t id = -1;
    // One name stands for all seven. A missing entry or a different id means the table was
    // rebuilt, so the stored ids are stale and the whole set is added again.
    if (!Code_Function_Find("__vm_argument", &id) || id != builtins.argument) {
        builtins = {
            Code_Function_Add("__vm_argument", ArgumentBuiltin, 1) - 1,
            Code_Function_Add("__vm_argument_count", CountBuiltin, 0) - 1,
            Code_Function_Add("__vm_concat", ConcatBuiltin, -1) - 1,
            Code_Function_Add("__vm_real", RealBuiltin, 1) - 1,
            Code_Function_Add("__vm_report", ReportBuiltin, 1) - 1,
            Code_Function_Add("__vm_self", SelfBuiltin, 0) - 1,
            Code_Function_Add("__vm_hook", HookBuiltin, 0) - 1,
        };
    }
    return builtins;
}

VMTestHook& TestBuiltinHook()
{
    // Returned by reference, so a test sets the hook by assigning to the call.
    static VMTestHook hook = nullptr;
    return hook;
}

std::vector<VMSeen>& SeenInstances()
{
    static std::vector<VMSeen> seen;
    return seen;
}
