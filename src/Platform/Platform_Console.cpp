/*
 * Formats printf-style text in a fixed stack buffer and passes it to an atomically replaceable
 * writer, or to descriptor 2 while none is set.
 */
#include "Platform/Platform_Console.h"

#include "Platform/Platform_SafeWrite.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<PlatformConsoleWriter> g_writer{nullptr};
}

void Platform_SetConsoleWriter(PlatformConsoleWriter writer)
{
    g_writer.store(writer);
}

void Platform_ConsolePrint(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Loaded once, so a concurrent reset to nullptr cannot fall between the test and the call.
    if (PlatformConsoleWriter writer = g_writer.load())
        writer(text);
    else
        Platform_WriteText(2, text);
}
