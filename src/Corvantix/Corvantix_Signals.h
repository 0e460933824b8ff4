// The system's requests to end the runner (SIGTERM, SIGINT, and SIGHUP when the terminal closes,
// unless the runner was started with it ignored, as nohup does): they stop the running script code
// and end the frame loop, so the game ends through the ordinary shutdown, also inside a script
// loop and while a dialog is up.
//
// The main thread can be held where no request is read: inside a library call (a physics step of
// many contacts, a shader the graphics driver compiles for minutes). A watchdog keeps a grace from
// the first request: when the main thread has not reached the ordinary shutdown by its end, the
// runner writes one line on the standard error naming the phase the main thread is in
// (Support_Phase.h) and ends at once with exit code 128 + the signal. The shutdown has a bound of
// its own, counted from the later of the request and the shutdown's start, past which it ends so
// too (a Game End event that never returns).
//
// A request that comes within a short window of the first is the same request and changes
// nothing: `timeout` and a supervisor send the signal to the program and then to its process
// group. A request after the window ends the program so at once, wherever it is. The first
// request's signal names the end; of two taken together, the one the system hands out first.
//
// Another program (packgame) keeps the same handlers and watchdog on its own terms: its grace, its
// one line, and a hold-off while it writes its output.
#pragma once

#include <cstdio>

// The grace, in seconds, from the first request to the ordinary shutdown.
constexpr int CORVANTIX_STOP_GRACE_SECONDS = 5;
// The bound, in seconds, of the ordinary shutdown once a request came: from the later of the request
// and the shutdown's start. No shorter than the grace, so that the watchdog, waking at the grace's
// end, never finds it past.
constexpr int CORVANTIX_STOP_SHUTDOWN_SECONDS = 5;
static_assert(CORVANTIX_STOP_SHUTDOWN_SECONDS >= CORVANTIX_STOP_GRACE_SECONDS);
// The window, in milliseconds, from the first request within which another is the same request.
constexpr int CORVANTIX_STOP_REPEAT_MILLISECONDS = 1000;
// The window, in milliseconds, within which two requests are taken together: the system hands
// signals that wait at once out by their numbers, so the one of the lower number (SIGINT before
// SIGTERM) is the first and names the end.
constexpr int CORVANTIX_STOP_TOGETHER_MILLISECONDS = 50;
static_assert(CORVANTIX_STOP_TOGETHER_MILLISECONDS < CORVANTIX_STOP_REPEAT_MILLISECONDS);

// A program's terms for a request to end it.
struct SCorvantixStopTerms {
    int graceMilliseconds = CORVANTIX_STOP_GRACE_SECONDS * 1000;
    // The whole line written when the program ends for a request (async-signal-safe); null for the
    // runner's, which says why and names the phase the main thread is in.
    const char* (*line)(int signal) = nullptr;
};

// Sets the terms; before the handlers go in.
void Corvantix_SetStopTerms(const SCorvantixStopTerms& terms);

// Installs the handlers; before the window system starts, which then leaves them in place. The
// program entry has the loader call it before the static constructors too (Corvantix_Main.cpp).
void Corvantix_InstallStopHandlers();

// Starts the watchdog's thread (once; a later call does nothing). A request taken before it runs
// keeps its time: the grace counts from the request.
void Corvantix_StartStopWatchdog();

// Whether the main thread is in the ordinary shutdown, where a request is answered: the grace does
// not run out while it is, the shutdown's bound does. The program entry sets it at the end of a
// game's frame loop and clears it when it starts another game.
void Corvantix_SetInShutdown(bool inShutdown);

// The signal of the first request, 0 while none has come.
int Corvantix_StopSignal();

// Holds off every end by a request from here on, while the program writes its output, which then
// ends as it would without one. False when a request came first (nothing is to be written) or the
// program is ending for one already.
bool Corvantix_HoldStopEnd();

// Ends the program for the request from the main thread: writes the terms' line on `err` and
// answers the exit code, 128 + the signal. When the watchdog or a later request is ending the
// process already, waits for that end.
int Corvantix_EndForStop(std::FILE* err);
