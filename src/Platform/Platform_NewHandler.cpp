#include "Platform/Platform_NewHandler.h"
#include "Platform/Platform_SafeWrite.h"
#include "Platform/SDL/Platform_FatalBoxSDL.h"

#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

constexpr char kOutOfMemoryText[] = "Out of Memory!";
constexpr char kOutOfMemoryCaption[] = "Fatal Memory Error";

// The new-handler must be in place before any static initialiser of the engine allocates.
[[maybe_unused]] const bool s_newHandlerInstalled = (Platform_InstallNewHandler(), true);

}  // namespace

void OutOfMemoryHandler()
{
    constexpr char line[] = "Fatal Memory Error: Out of Memory!\n";
    Platform_WriteAll(STDERR_FILENO, line, sizeof line - 1);
    Platform_ShowFatalBox(kOutOfMemoryCaption, kOutOfMemoryText);
    // No destructors or atexit handlers: they may allocate again.
    std::_Exit(-1);
}

void Platform_InstallNewHandler()
{
    std::set_new_handler(&OutOfMemoryHandler);
}
