// A modal wait done by a child process (a message box, which holds whoever shows it until it is
// answered), so the runner is not held while it lasts: between polls the caller's `keepWaiting`
// runs (it pumps the window's messages and looks for a request to end the runner) and may end the
// wait, which ends the child and everything it started.
//
// The child is a fresh program, started by exec right after the fork: a forked copy of the runner
// would share the runner's connection to the display and the state of the libraries on it, and
// anything it did there (or at its exit) would break the runner's own connection.
#pragma once

#include "Support/Support_HelperProcess.h"

#include <string>
#include <vector>

enum ModalChildOutcome {
    MODAL_CHILD_ANSWERED,  // the program answered; *answer holds what it answered
    MODAL_CHILD_FAILED,    // no child could run, or it ended without an answer
    MODAL_CHILD_ENDED,     // keepWaiting ended the wait
};

// The file descriptor a modal program writes its answer on: a whole number in decimal, ended by a
// line feed.
constexpr int MODAL_CHILD_ANSWER_FD = SUPPORT_HELPER_FD;

// Runs `program` with `arguments` (the first is the program's name) in a child process and waits
// for its answer. The child has the standard input, output and error of the caller and the answer
// descriptor, and no other file of the caller's. keepWaiting may be null (wait until the answer
// comes).
ModalChildOutcome Support_RunModalProgram(const char* program, const std::vector<std::string>& arguments,
                                          int* answer, bool (*keepWaiting)());
