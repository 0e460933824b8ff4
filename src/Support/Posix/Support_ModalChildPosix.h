// A modal wait done by a child process (a message box, which holds whoever shows it until it is
// answered), so the runner is not held while it lasts: between polls the caller's `keepWaiting`
// runs (it pumps the window's messages and looks for a request to end the runner) and may end the
// wait, which ends the child and everything it started.
#pragma once

enum ModalChildOutcome {
    MODAL_CHILD_ANSWERED,  // `show` answered in the child; *answer holds what it answered
    MODAL_CHILD_FAILED,    // no child could run it, or it ended without an answer
    MODAL_CHILD_ENDED,     // keepWaiting ended the wait
};

// Runs show(context) in a child process and waits for its answer. keepWaiting may be null (wait
// until the answer comes).
ModalChildOutcome Support_RunModalInChild(int (*show)(const void* context), const void* context, int* answer,
                                          bool (*keepWaiting)());
