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
    constexpr int kStopSignals[] = {SIGTERM, SIGINT};
    for (const int sig : kStopSignals) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // Each handler holds the other signal back until it returns: two requests pending at once
        // would otherwise be delivered one inside the other, the later one's handler first, and that
        // one would be taken as the first request.
        sigemptyset(&action.sa_mask);
        for (const int other : kStopSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}
