// A request to end packgame (SIGINT, SIGTERM): packgame ends promptly, writing one line on the
// standard error and no data file (one already there stays as it was), with exit code 128 + the
// signal.
//
// The program's stop handlers and watchdog (Corvantix_Signals.h) take the request on packgame's
// terms. The request ends the shader translator's wait at once, and packgame reads it between its
// steps (Code_StopRequested). A step that runs long without reading it (compiling a script of
// 300,000 lines) is ended by the watchdog after a short grace, with the same line. Writing the
// output files is the one step held off from that end (Corvantix_HoldStopEnd): it starts only when
// no request has come, and then ends as a packing without one would.
#pragma once

namespace packgame {

// The grace, in milliseconds, from the request to the watchdog's end of the process.
constexpr int kPackStopGraceMilliseconds = 1000;

// Installs the handlers on packgame's terms and starts the watchdog's thread.
void Pack_InstallStopHandlers();

// The message of a packing that a request ended.
constexpr const char* kPackStoppedText = "the packing was stopped";

// The line written when a request ends packgame ("packgame: stopped by SIGINT; ...\n").
const char* Pack_StopLine(int signal);

}  // namespace packgame
