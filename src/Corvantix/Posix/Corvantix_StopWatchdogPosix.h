// The watchdog's side of a request to end the runner, for the signal handlers
// (Corvantix_SignalsPosix.cpp); the rest of it is declared in Corvantix_Signals.h.
#pragma once

// Readies the watchdog's state before the handlers go in: no thread and no memory, so it may run
// before the static constructors. Once; a later call does nothing.
void Corvantix_PrepareStopWatchdog();

// Takes a request from the signal handler (async-signal-safe): the first sets the stop record
// (Code_TakeStopSignal) and starts the grace; one within the repeat window of the first is the same
// request and touches nothing; a later one ends the process now.
void Corvantix_TakeStopRequest(int signal);
