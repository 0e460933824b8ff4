/*
 * Turns SIGTERM and SIGINT into a stop request that the runner polls for later; SA_RESTART lets
 * interrupted system calls resume where they can.
 */
#include "Corvantix/Corvantix_Signals.h"

#include <csignal>
#include <initializer_list>

#include "Code/Code_Stop.h"

namespace {

void OnStopSignal(int)
{
    Code_RequestStop(CODE_STOP_SIGNAL);
}

}  // namespace

void Win32_InstallStopHandlers()
{
    for (const int sig : {SIGTERM, SIGINT}) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}
