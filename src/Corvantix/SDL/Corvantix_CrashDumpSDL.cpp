/*
 * Writes a short text crash report when a fatal signal arrives, then lets the process die of that
 * same signal. Win32_InstallCrashHandler registers the handler, which calls Win32_WriteMiniDump
 * and then raises the signal again. The report path writes through raw file descriptors and builds
 * numbers on the stack, because stdio and the heap may be unusable after a crash.
 */
#include "Corvantix/Corvantix_CrashDump.h"

#include "Platform/Platform_SafeWrite.h"
#include "Platform/Platform_Sanitizers.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

void WriteText(int fd, const char* text)
{
    Platform_WriteText(fd, text);
}

// Fills the buffer from the end, so 139 is stored as 9, 3, 1 and reads forwards; the do loop makes
// 0 print one digit.
void WriteNumber(int fd, unsigned value)
{
    char digits[16];
    int i = sizeof digits;
    digits[--i] = '\0';
    do {
        digits[--i] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && i > 0);
    WriteText(fd, digits + i);
}

[[maybe_unused]] void OnFatalSignal(int signal)
{
    Win32_WriteMiniDump(signal);
    // Let the default action end the process with the signal's status.
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so this one is delivered once the handler
    // returns.
    raise(signal);
}

[[maybe_unused]] constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

void Win32_WriteMiniDump(int signal)
{
    const char* dashes = "---------------------------------------------\n";
    WriteText(STDOUT_FILENO, dashes);
    WriteText(STDOUT_FILENO, "!!!Unhandled Exception!!! - creating minidump\n");
    WriteText(STDOUT_FILENO, dashes);

    const int fd = open("MidiDump.dmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        WriteText(STDOUT_FILENO, "CreateFile failed. Error: ");
        WriteNumber(STDOUT_FILENO, static_cast<unsigned>(errno));
        WriteText(STDOUT_FILENO, " \n");
        return;
    }
    WriteText(fd, "Fatal signal ");
    WriteNumber(fd, static_cast<unsigned>(signal));
    WriteText(fd, "\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    WriteText(STDOUT_FILENO, "Minidump created.\n");
}

void Win32_InstallCrashHandler()
{
#if PLATFORM_ADDRESS_SANITIZER
    // AddressSanitizer reports fatal signals itself, so its handlers stay in place.
    return;
#else
    void* warmUp[1];
    backtrace(warmUp, 1);  // loads the unwinder now, not inside the handler
    for (const int sig : kFatalSignals) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(sig, &action, nullptr);
    }
#endif
}
