// Ending a process a test started, with a bound: a child that misses or ignores its signal is killed
// after a grace period, so nothing a test starts can hold the test run.
#pragma once

#include <sys/types.h>

#include <chrono>

// Waits at most `limit` for the child to end; true, with its wait status in *status, when it did.
bool ChildProcess_EndsWithin(pid_t pid, std::chrono::milliseconds limit, int* status = nullptr);

// Sends `signal` and waits at most `grace` for the child to end, then kills it with SIGKILL and
// reaps it. The child's wait status; *killed tells whether SIGKILL was needed.
int ChildProcess_Stop(pid_t pid, int signal, std::chrono::milliseconds grace, bool* killed = nullptr);
