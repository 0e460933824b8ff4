// The watchdog's side of a request to end the runner, for the signal handlers
// (Corvantix_SignalsPosix.cpp); the rest of it is declared in Corvantix_Signals.h.
#pragma once

#include <cstdint>

// Readies the watchdog's state before the handlers go in: no thread and no memory, so it may run
// before the static constructors. Once; a later call does nothing.
void Corvantix_PrepareStopWatchdog();

// Takes a request from the signal handler (async-signal-safe), `taken` its number in the count of
// the stop record (Code_TakeStopSignal): the first starts the grace, a later one ends the process
// now.
void Corvantix_TakeStopRequest(int signal, int32_t taken);
