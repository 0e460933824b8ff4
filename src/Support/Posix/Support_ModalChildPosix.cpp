#include "Support/Posix/Support_ModalChildPosix.h"

#include "Support/Support_DialogUp.h"

#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

constexpr int kPollMilliseconds = 16;
// How long a child asked to end may take before it is killed.
constexpr int kEndMilliseconds = 2000;

// The signals that end the child. They stay blocked from before the fork until the child has put
// back their default action, so one sent at once is not taken by a handler the child inherited
// (which would leave the child waiting for ever).
sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The child's whole life: the wait, its answer on the pipe, the end. It leads a process group of
// its own, so helper processes it starts end with it, and takes the default action of the
// signals that end it.
[[noreturn]] void RunChild(int (*show)(const void*), const void* context, int answerFd)
{
    setpgid(0, 0);
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    const sigset_t ending = EndingSignals();
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    const int answer = show(context);
    const ssize_t written = write(answerFd, &answer, sizeof answer);
    _exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
}

// Reaps the child; one asked to stop gets SIGTERM, and SIGKILL when it has not ended in time.
void EndChild(pid_t child, bool stop)
{
    int status = 0;
    if (stop) {
        kill(-child, SIGTERM);
        kill(child, SIGTERM);
        const timespec pause{0, 10 * 1000 * 1000};
        for (int waited = 0; waited < kEndMilliseconds; waited += 10) {
            const pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended == child || (ended < 0 && errno != EINTR))
                return;
            nanosleep(&pause, nullptr);
        }
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
    }
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

ModalChildOutcome Support_RunModalInChild(int (*show)(const void* context), const void* context, int* answer,
                                          bool (*keepWaiting)())
{
    const CDialogUpScope dialogUp;
    int fds[2];
    if (show == nullptr || answer == nullptr || pipe(fds) != 0)
        return MODAL_CHILD_FAILED;
    const sigset_t ending = EndingSignals();
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &ending, &saved);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        RunChild(show, context, fds[1]);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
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
    // A child that answered has ended or is ending; any other is stopped (a failed wait leaves it
    // running).
    EndChild(child, outcome != MODAL_CHILD_ANSWERED);
    return outcome;
}
