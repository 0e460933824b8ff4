// A modal wait done by a helper (a message box, which holds whoever shows it until it is
// answered), so the runner is not held while it lasts: between polls the caller's `keepWaiting`
// runs (it pumps the window's messages and looks for a request to end the runner) and may end the
// wait, which ends the helper and everything it started.
//
// The helper is a fresh program, started by exec right after the fork (Support_HelperProcess.h): a
// forked copy of the runner would share the runner's connection to the display and the state of
// the libraries on it, and anything it did there (or at its exit) would break the runner's own
// connection.
#pragma once

#include "Support/Support_HelperProcess.h"

#include <string>
#include <vector>

enum ModalHelperOutcome {
    MODAL_HELPER_ANSWERED,  // the helper answered; *answer holds what it answered
    MODAL_HELPER_FAILED,    // no helper could run, or it ended without an answer
    MODAL_HELPER_ENDED,     // keepWaiting ended the wait
};

// The descriptor a modal helper reads its request from and writes its answer on: the answer is a
// whole number in decimal, ended by a line feed.
constexpr int MODAL_HELPER_FD = SUPPORT_HELPER_FD;

// Runs `program` with `arguments` (the first is the program's name) as a helper, sends it
// `request` (what it is to show, of any size) and waits for its answer. The helper has the
// standard input, output and error of the caller and the request's and answer's descriptor, and no
// other file of the caller's. keepWaiting may be null (wait until the answer comes).
ModalHelperOutcome Support_RunModalHelper(const char* program, const std::vector<std::string>& arguments,
                                          const std::string& request, int* answer, bool (*keepWaiting)());
