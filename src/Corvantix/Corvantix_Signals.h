// The system's requests to end the runner (SIGTERM, SIGINT): they stop the running script code
// and end the frame loop, so the game ends through the ordinary shutdown, also inside a script
// loop and while a dialog is up.
//
// The main thread can be held where no request is read: inside a library call (a physics step of
// many contacts, a shader the graphics driver compiles for minutes). A watchdog keeps a grace from
// the first request: when the main thread has not reached the ordinary shutdown by its end, the
// runner writes one line on the standard error naming the phase the main thread is in
// (Support_Phase.h) and ends at once with exit code 128 + the signal. A second request ends it so
// at once, whenever it comes.
#pragma once

// The grace, in seconds, from the first request to the ordinary shutdown.
constexpr int CORVANTIX_STOP_GRACE_SECONDS = 5;

// Installs the handlers; before the window system starts, which then leaves them in place. The
// program entry has the loader call it before the static constructors too (Corvantix_Main.cpp).
void Corvantix_InstallStopHandlers();

// Starts the watchdog's thread (once; a later call does nothing). A request taken before it runs
// keeps its time: the grace counts from the request.
void Corvantix_StartStopWatchdog();

// Whether the main thread is in the ordinary shutdown, where a request is answered: the grace does
// not run out while it is. The program entry sets it at the end of a game's frame loop and clears
// it when it starts another game.
void Corvantix_SetInShutdown(bool inShutdown);
