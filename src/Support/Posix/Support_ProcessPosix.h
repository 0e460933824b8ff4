// Starting programs and waiting for them, without a shell: the program gets its arguments as a
// vector, so no character in them has any special meaning.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Starts argv[0] (looked up on PATH when it has no "/") with argv as its arguments, in `folder`
// when that is neither null nor empty. The child gets our environment, only the standard
// descriptors 0-2, default signal handling and an empty signal mask. False (and no child) when
// argv is empty or the program cannot be started, e.g. it is missing or the folder is.
bool Support_SpawnProcess(const std::vector<std::string>& argv, const char* folder, pid_t* pid);

// Waits until the child `pid` has ended; between polls every `pollMs` milliseconds the message
// pump runs, so the window stays responsive. Answers the exit status (0-255), 128 + the signal
// number when a signal ended it, or -1 when it cannot be waited for.
int Support_WaitForProcess(pid_t pid, int pollMs);

// Hands the child `pid` to a background waiter, so it does not linger as a zombie once it ends.
void Support_ReapProcessLater(pid_t pid);
