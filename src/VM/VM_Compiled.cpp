/*
 * Carries out builtin calls, extension calls and text operations for natively compiled code. Both
 * kinds of call refuse a bad argument count first, then copy the arguments into a fixed block of
 * slots, hand the callee that block and free the copies on return. The callee therefore works on
 * the copies and not on the caller's values. A refused call reports through Error_RuntimeFatal and
 * leaves the result alone.
 */
#include "VM/VM_Compiled.h"

#include <cstring>

#include "Code/Code_Error.h"
#include "Code/Code_Function.h"
#include "Value/Code_Value.h"
#include "Value/Code_ValueJoin.h"
#include "Platform/MemoryManager.h"
#include "Services/Extension.h"

namespace {

// Copies of a compiled call's arguments, released when the call is over.
class CArgumentCopies {
public:
    // The slots are a fixed array filled without a bounds check, so argc must have passed
    // CountAccepted before this runs.
    CArgumentCopies(int32_t argc, ScriptValue** args) : m_count(argc)
    {
        for (int32_t i = 0; i < m_count; ++i) {
            // A null argument reaches the callee as undefined, and the destructor finds a valid
            // value in each slot it frees.
            m_values[i] = ScriptValue::Undefined();
            if (args[i] != nullptr)
                ScriptValue::Copy(&m_values[i], args[i]);
        }
    }
    ~CArgumentCopies()
    {
        for (int32_t i = 0; i < m_count; ++i)
            ScriptValue::Free(&m_values[i]);
    }
    CArgumentCopies(const CArgumentCopies&) = delete;
    CArgumentCopies& operator=(const CArgumentCopies&) = delete;

    ScriptValue* Values() { return m_values; }

private:
    ScriptValue m_values[VM_COMPILED_MAX_ARGUMENTS];
    int32_t m_count;
};

bool CountAccepted(const char* what, int32_t argc, ScriptValue** args)
{
    // A null argument array is accepted only together with a count of 0, where it is not read.
    if (argc >= 0 && argc <= VM_COMPILED_MAX_ARGUMENTS && (argc == 0 || args != nullptr))
        return true;
    Error_RuntimeFatal("%s called with %d arguments; at most %d can be passed", what, argc,
                       VM_COMPILED_MAX_ARGUMENTS);
    return false;
}

}  // namespace

ScriptValue* VM_CallBuiltin(int32_t index, CGameInstance* self, CGameInstance* other, ScriptValue* result, int32_t argc,
                            ScriptValue** args)
{
    BuiltinEntry* entry = Code_Function_Get(index);
    if (entry == nullptr || entry->handler == nullptr) {
        Error_RuntimeFatal("VM_CallBuiltin :: no builtin function %d", index);
        return result;
    }
    if (!CountAccepted(entry->name, argc, args))
        return result;
    g_CurrentBuiltin = entry;
    CArgumentCopies copies(argc, args);
    entry->handler(result, self, other, argc, copies.Values());
    return result;
}

void VM_CallExtension(int32_t functionId, int32_t argc, ScriptValue** args, ScriptValue* result)
{
    if (!CountAccepted("Extension function", argc, args))
        return;
    CArgumentCopies copies(argc, args);
    // Compiled code names no instance here: a function of script code does not run from it.
    CallExtensionFunction(functionId - FUNCTION_EXTENSION_BASE, nullptr, nullptr, argc, copies.Values(), result);
}

char* VM_StrDup(const char* text)
{
    return text != nullptr ? MEM_STRDUP(text) : nullptr;
}

char* VM_StrConcat(const char* left, const char* right)
{
    // Two null sides end here as well: VM_StrDup then gets the null right side and answers
    // nullptr.
    if (left == nullptr)
        return VM_StrDup(right);
    if (right == nullptr)
        return VM_StrDup(left);
    char* text = Value_JoinTexts(left, strlen(left), right, strlen(right));
    if (text == nullptr)
        Error_RuntimeFatal("DoAdd :: Execution Error - the joined string would be too long");
    return text;
}
