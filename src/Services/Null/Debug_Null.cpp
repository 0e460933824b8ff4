// The stand-in of the debugger: no server, form or profiler runs.
#include "Services/Debug.h"

namespace {

void Nothing() {}
bool No()
{
    return false;
}
void NoString(IBuffer*, const char*) {}
void NoPacket(IBuffer*) {}
void NoStep(int32_t) {}
void NoBreakpoints(const uint8_t*, size_t) {}
void NoReply(IBuffer*, IBuffer*) {}
void NoWatch(const char*, VMBuffer*, ScriptValue*) {}
void NoFilter(const SDL_Event*) {}
void NoEcho(const char*) {}
// Answering 0 means no single step was asked for.
int32_t NoPause()
{
    return 0;
}
void NoEnter(int32_t, int32_t) {}
// Needs static storage because the table holds its address, which Profiler::IsEnabled dereferences
// without a null check.
constexpr bool kOff = false;
void NoPaused(bool) {}

// Filled by position, so the order must follow DebugDriver's fields; swapping two entries of the
// same signature would still compile.
constexpr DebugDriver kNoDebugger = {
    Nothing, No, Nothing, No, Nothing, Nothing, No, NoPause, NoString, NoPacket, NoStep,
    NoBreakpoints, NoReply, NoReply, NoReply, NoWatch,
    Nothing, Nothing, Nothing, Nothing, Nothing, NoFilter, No, NoEcho,
    Nothing, Nothing, Nothing, Nothing, &kOff, NoEnter, Nothing, NoPaused,
};

}  // namespace

CSocket<DebugDriver> g_DebugDriver(&kNoDebugger);
