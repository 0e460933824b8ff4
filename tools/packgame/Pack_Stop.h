// A request to end packgame (SIGINT, SIGTERM): packgame ends promptly, writing one line on the
// standard error and no data file (one already there stays as it was), with exit code 128 + the
// signal.
//
// The handler sets the run-time's stop request (Code_Stop.h), which ends the shader translator's
// wait at once, and packgame reads it between its steps. A step that runs long without reading it
// (compiling a script of 300,000 lines) is ended by a watchdog after a short grace, which writes
// the same line and ends the process. Writing the output files is the one step the watchdog leaves
// alone: it starts only when no request has come, and then ends as a packing without one would.
#pragma once

#include <cstdio>

namespace packgame {

// The grace, in milliseconds, from the request to the watchdog's end of the process.
constexpr int kPackStopGraceMilliseconds = 1000;

// Installs the handlers and starts the watchdog's thread (once; a later call does nothing).
void Pack_InstallStopHandlers();

// The signal that asked packgame to end, 0 while none has.
int Pack_StopSignal();

// Whether packing is to end now: a request to end has come (from a signal, or the run-time's own).
bool Pack_Stopping();

// The message of a packing that a request ended.
constexpr const char* kPackStoppedText = "the packing was stopped";

// Made before the first output file is written, it holds the watchdog off while it lives: every
// file is then written. Begun() is false when a request to end came first: nothing is written.
class CPackWriting {
public:
    CPackWriting();
    ~CPackWriting();
    CPackWriting(const CPackWriting&) = delete;
    CPackWriting& operator=(const CPackWriting&) = delete;

    bool Begun() const { return m_begun; }

private:
    bool m_begun = false;
};

// Ends a packing that a signal stopped: writes the line to `err` and answers the exit code, 128 + the
// signal; when the watchdog is ending the process already, waits for that end.
int Pack_EndForStop(std::FILE* err);

// The line written when a request ends packgame ("packgame: stopped by SIGINT; ...\n").
const char* Pack_StopLine(int signal);

}  // namespace packgame
