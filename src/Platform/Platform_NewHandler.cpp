#include "Platform/Platform_NewHandler.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

constexpr char kOutOfMemoryText[] = "Out of Memory!";
constexpr char kOutOfMemoryCaption[] = "Fatal Memory Error";

void WriteStderr(const char* text, size_t length)
{
    // write(2) needs no heap, which is gone by the time we get here.
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

// The new-handler must be in place before any static initialiser of the engine allocates.
[[maybe_unused]] const bool s_newHandlerInstalled = (Platform_InstallNewHandler(), true);

}  // namespace

void OutOfMemoryHandler()
{
    constexpr char line[] = "Fatal Memory Error: Out of Memory!\n";
    WriteStderr(line, sizeof line - 1);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kOutOfMemoryCaption, kOutOfMemoryText, nullptr);
    // No destructors or atexit handlers: they may allocate again.
    std::_Exit(-1);
}

void Platform_InstallNewHandler()
{
    std::set_new_handler(&OutOfMemoryHandler);
}
