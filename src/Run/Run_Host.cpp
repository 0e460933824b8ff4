/*
 * Supplies the fallback for every RunHost hook, so calls through g_RunHost work before a program
 * installs its table.
 */
#include "Run/Run_Host.h"

#include <cstdio>
#include <cstdlib>

#include "Support/Support_TempFolder.h"

namespace {

void Nothing() {}

bool No()
{
    return false;
}

bool Yes()
{
    return true;
}

SDL_Window* NoWindow()
{
    return nullptr;
}

void NoGameChange(const char*, const char*) {}

[[noreturn]] void ExitAlone(int code)
{
    Support_DeleteTempFolder();
    std::fflush(stdout);
    std::exit(code);
}

// Positional: No and Yes share a signature, so swapping them would still compile.
constexpr RunHost kNoProgram{Nothing, Nothing, Nothing, Nothing, No, NoWindow, Yes, No, ExitAlone, NoGameChange};

}  // namespace

CSocket<RunHost> g_RunHost(&kNoProgram);

void Run_HostExit(int code)
{
    g_RunHost->exit(code);
    ExitAlone(code);
}
