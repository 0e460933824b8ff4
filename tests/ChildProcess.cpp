/*
 * Polls with a non-blocking waitpid up to a deadline, and builds on that a stop that falls back to
 * SIGKILL.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

bool ChildProcess_EndsWithin(pid_t pid, std::chrono::milliseconds limit, int* status)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int ended = 0;
    for (;;) {
        const pid_t got = waitpid(pid, &ended, WNOHANG);
        // An error other than EINTR, such as ECHILD for a child already reaped, counts as ended
        // too, with status 0.
        if (got == pid || (got < 0 && errno != EINTR)) {
            if (status != nullptr)
                *status = ended;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ChildProcess_Stop(pid_t pid, int signal, std::chrono::milliseconds grace, bool* killed)
{
    int status = 0;
    kill(pid, signal);
    const bool ended = ChildProcess_EndsWithin(pid, grace, &status);
    if (!ended) {
        kill(pid, SIGKILL);
        // Retried because a handled signal can interrupt the wait before the child is reaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (killed != nullptr)
        *killed = !ended;
    return status;
}
