#include "Support/Posix/Support_ModalChildPosix.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

constexpr int kPollMilliseconds = 16;

// The child's whole life: the wait, its answer on the pipe, the end. It leads a process group of
// its own, so helper processes it starts end with it, and takes the default action of the
// signals that end it.
[[noreturn]] void RunChild(int (*show)(const void*), const void* context, int answerFd)
{
    setpgid(0, 0);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    const int answer = show(context);
    const ssize_t written = write(answerFd, &answer, sizeof answer);
    _exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
}

void EndChild(pid_t child, bool stop)
{
    if (stop) {
        kill(-child, SIGTERM);
        kill(child, SIGTERM);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

ModalChildOutcome Support_RunModalInChild(int (*show)(const void* context), const void* context, int* answer,
                                          bool (*keepWaiting)())
{
    int fds[2];
    if (show == nullptr || answer == nullptr || pipe(fds) != 0)
        return MODAL_CHILD_FAILED;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunChild(show, context, fds[1]);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return MODAL_CHILD_FAILED;
    }
    setpgid(child, child);  // here too: whichever of the two runs first makes the group

    ModalChildOutcome outcome = MODAL_CHILD_FAILED;
    for (;;) {
        pollfd watch{fds[0], POLLIN, 0};
        const int ready = poll(&watch, 1, kPollMilliseconds);
        if (ready > 0) {
            int value = 0;
            if (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
                *answer = value;
                outcome = MODAL_CHILD_ANSWERED;
            }
            break;
        }
        if (ready < 0 && errno != EINTR)
            break;
        if (keepWaiting != nullptr && !keepWaiting()) {
            outcome = MODAL_CHILD_ENDED;
            break;
        }
    }
    close(fds[0]);
    EndChild(child, outcome == MODAL_CHILD_ENDED);
    return outcome;
}
