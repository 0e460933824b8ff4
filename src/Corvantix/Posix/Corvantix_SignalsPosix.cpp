#include "Corvantix/Corvantix_Signals.h"

#include <cerrno>
#include <csignal>

#include "Corvantix/Posix/Corvantix_StopWatchdogPosix.h"

namespace {

void OnStopSignal(int signal)
{
    const int savedErrno = errno;
    Corvantix_TakeStopRequest(signal);
    errno = savedErrno;
}

}  // namespace

void Corvantix_InstallStopHandlers()
{
    Corvantix_PrepareStopWatchdog();
    // SIGHUP: the terminal the program runs in was closed.
    constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int sig : kStopSignals) {
        // A program started to outlive its terminal (nohup) finds SIGHUP ignored, and keeps it so.
        struct sigaction before {};
        if (sig == SIGHUP && sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // Each handler holds the other signals back until it returns: two requests pending at once
        // would otherwise be delivered one inside the other, the later one's handler first, and that
        // one would be taken as the first request.
        sigemptyset(&action.sa_mask);
        for (const int other : kStopSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}
