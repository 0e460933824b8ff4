// Native calls through libffi: each shape is one prepared call interface of the platform's
// default convention (cdecl and stdcall are one convention on x86-64), reals passed as doubles
// and strings as pointers.
#include "Extension/Extension_NativeCall.h"

#include <ffi.h>

class CNativeCall {
public:
    ffi_cif cif{};
    ffi_type* types[NATIVE_CALL_MAX_ARGUMENTS] = {};
    bool textArgs[NATIVE_CALL_MAX_ARGUMENTS] = {};
    int32_t argc = 0;
    bool textResult = false;
};

void NativeCallDeleter::operator()(CNativeCall* call) const
{
    delete call;
}

NativeCallPtr Extension_NativeCallMake(int32_t argc, const bool* textArgs, bool textResult)
{
    if (argc < 0 || argc > NATIVE_CALL_MAX_ARGUMENTS)
        return nullptr;
    NativeCallPtr call(new CNativeCall);
    call->argc = argc;
    call->textResult = textResult;
    for (int32_t i = 0; i < argc; ++i) {
        call->textArgs[i] = textArgs[i];
        call->types[i] = textArgs[i] ? &ffi_type_pointer : &ffi_type_double;
    }
    ffi_type* resultType = textResult ? &ffi_type_pointer : &ffi_type_double;
    if (ffi_prep_cif(&call->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(argc), resultType, call->types) != FFI_OK)
        return nullptr;
    return call;
}

void Extension_NativeCallRun(CNativeCall* call, void* routine, const NativeArgument* args, NativeResult* out)
{
    void* values[NATIVE_CALL_MAX_ARGUMENTS];
    for (int32_t i = 0; i < call->argc; ++i) {
        if (call->textArgs[i])
            values[i] = const_cast<const char**>(&args[i].text);
        else
            values[i] = const_cast<double*>(&args[i].real);
    }
    // The result slot is at least a full register wide, as libffi asks.
    union {
        double real;
        void* pointer;
        ffi_arg word;
    } answer{};
    ffi_call(&call->cif, FFI_FN(routine), &answer, values);
    if (call->textResult)
        out->text = static_cast<const char*>(answer.pointer);
    else
        out->real = answer.real;
}

bool Extension_NativeCallsBuilt()
{
    return true;
}
