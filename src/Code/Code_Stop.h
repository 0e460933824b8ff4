// Stopping the game's script code from outside the code that runs: an error that ends the game,
// or the system asking the runner to end (SIGTERM, SIGINT). While the request stands, a running
// machine or tree-interpreter run ends at its next backward jump, call or statement, and no new
// run starts; the frame loop then ends the game through the ordinary shutdown, which clears the
// request before the game's last events (Room End, Game End) run.
#pragma once

#include <csignal>

enum CodeStopReason : int {
    CODE_STOP_NONE = 0,
    CODE_STOP_ERROR = 1,   // an error ended the game
    CODE_STOP_SIGNAL = 2,  // the system asked the runner to end
};

// The request, CODE_STOP_NONE when there is none. Read it through Code_StopRequested (one load,
// cheap enough for every backward jump).
extern volatile std::sig_atomic_t g_CodeStopRequest;

inline bool Code_StopRequested()
{
    return g_CodeStopRequest != CODE_STOP_NONE;
}

// Sets the request; a signal's request is never replaced by an error's. Async-signal-safe.
void Code_RequestStop(CodeStopReason reason);
// True when a signal asked the runner to end.
bool Code_StopSignalled();
// Forgets the request.
void Code_ClearStop();
