// Stopping the game's script code from outside the code that runs: an error that ends the game,
// the system asking the runner to end (SIGTERM, SIGINT, SIGHUP), or a run that outlasted its bound
// (Code_RunBound.h). While the request stands, a running machine or tree-interpreter run ends at
// its next backward jump, call or statement, a loop of compiled code or a long builtin at its next
// read of it, and no new run starts. After an error or a signal the frame loop then ends the game
// through the ordinary shutdown, which clears the request before the game's last events (Room End,
// Game End) run; a bound's request is withdrawn by the bound once its run has ended, and the game
// goes on. The request itself is the foundation's (Support_Stop.h), so that long loops below the
// script engine read it too.
#pragma once

#include "Support/Support_Stop.h"

enum CodeStopReason : int {
    CODE_STOP_NONE = 0,
    CODE_STOP_ERROR = 1,   // an error ended the game
    CODE_STOP_SIGNAL = 2,  // the system asked the runner to end
    CODE_STOP_BOUND = 3,   // a run outlasted its bound (Code_RunBound.h); the game goes on
};

// True while a request stands (one load, cheap enough for every backward jump).
inline bool Code_StopRequested()
{
    return Support_StopRequested();
}

// Sets the request; a signal's request is never replaced by an error's. Async-signal-safe.
void Code_RequestStop(CodeStopReason reason);
// The system asks the program to end (a signal's handler, for a request it takes): sets the request
// and counts it, whatever thread each came on. Async-signal-safe.
void Code_TakeStopSignal();
// True when a signal's request stands.
bool Code_StopSignalled();
// True when the system has asked the program to end, whether or not its request was cleared since.
bool Code_StopSignalTaken();
// Forgets the request that stands (not the count of the system's requests).
void Code_ClearStop();
// Sets the request only when none stands; true when it did.
bool Code_RequestStopIfNone(CodeStopReason reason);
// Forgets the request that stands when it is of `reason` (a request of another that came since stays).
void Code_ClearStopOf(CodeStopReason reason);
