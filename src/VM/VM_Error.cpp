#include "VM/VM_Error.h"

#include <cstdarg>
#include <cstdio>

#include "Code/Code_Error.h"
#include "VM/VM_Exec.h"

namespace {

char s_lastError[VM_ERROR_TEXT_SIZE];

}  // namespace

void VM_RuntimeError(VMContext* ctx, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(s_lastError, sizeof(s_lastError), format, args);
    va_end(args);

    // The report names the line of the failing instruction, so it is made before the run is ended
    // here; a watch evaluation only learns of the error, anything else ends the game.
    Error_RuntimeFatal("%s", s_lastError);
    if (ctx != nullptr)
        VM_EndRun(ctx);
}

const char* VM_LastErrorText()
{
    return s_lastError;
}

void VM_ClearLastError()
{
    s_lastError[0] = '\0';
}
