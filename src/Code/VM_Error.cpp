#include "Code/VM_Error.h"

#include <cstdarg>
#include <cstdio>

#include "Code/Code_Error.h"
#include "Code/VM_Exec.h"
#include "Runner/Runner_Start.h"

namespace {

char s_lastError[VM_ERROR_TEXT_SIZE];

}  // namespace

void VM_RuntimeError(VMContext* ctx, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(s_lastError, sizeof(s_lastError), format, args);
    va_end(args);

    if (g_WatchEvaluating) {
        if (ctx != nullptr) {
            ctx->pc = ctx->codeLength;
            ctx->failed = true;
        }
        g_WatchError = true;
        return;
    }
    Error_RuntimeFatal("%s", s_lastError);
    // Error_RuntimeFatal ends the process; should it come back, the run still must not go on.
    Runner_Exit(1);
}

const char* VM_LastErrorText()
{
    return s_lastError;
}

void VM_ClearLastError()
{
    s_lastError[0] = '\0';
}
