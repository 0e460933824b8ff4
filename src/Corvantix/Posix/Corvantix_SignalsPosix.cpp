#include "Corvantix/Corvantix_Signals.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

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
    for (const int sig : {SIGTERM, SIGINT}) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}
