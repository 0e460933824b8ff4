// Builds without libffi make no native call: every definition of a native routine fails.
#include "Extension/Extension_NativeCall.h"

class CNativeCall {};

void NativeCallDeleter::operator()(CNativeCall* call) const
{
    delete call;
}

NativeCallPtr Extension_NativeCallMake(int32_t, const bool*, bool)
{
    return nullptr;
}

void Extension_NativeCallRun(CNativeCall*, void*, const NativeArgument*, NativeResult* out)
{
    *out = NativeResult();
}

bool Extension_NativeCallsBuilt()
{
    return false;
}
