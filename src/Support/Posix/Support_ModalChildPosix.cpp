#include "Support/Posix/Support_ModalChildPosix.h"

#include "Support/Support_DialogUp.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kPollMilliseconds = 16;
// How long a child asked to end may take before it is killed.
constexpr int kEndMilliseconds = 2000;
// An answer is a short line; more than this is no answer.
constexpr size_t kMostAnswerBytes = 32;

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

// The child between fork and exec: only calls that are safe in a forked copy of a process with
// threads. It leads a process group of its own, so helper processes it starts end with it, and
// takes the default action of the signals that end it.
[[noreturn]] void StartChild(const char* program, char* const* argv, int answerFd)
{
    setpgid(0, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTERM, &byDefault, nullptr);
    sigaction(SIGINT, &byDefault, nullptr);
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    // The pipe is closed on exec everywhere else; its copy on the answer descriptor is not.
    if (answerFd == MODAL_CHILD_ANSWER_FD ? fcntl(answerFd, F_SETFD, 0) < 0
                                          : dup2(answerFd, MODAL_CHILD_ANSWER_FD) < 0)
        _exit(127);
    close_range(MODAL_CHILD_ANSWER_FD + 1, ~0U, 0);
    execv(program, argv);
    _exit(127);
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

// The answer in `text`: a whole number ended by a line feed.
bool ParseAnswer(const std::string& text, int* answer)
{
    const size_t end = text.find('\n');
    if (end == std::string::npos || end == 0)
        return false;
    const std::string number = text.substr(0, end);
    char* rest = nullptr;
    errno = 0;
    const long value = std::strtol(number.c_str(), &rest, 10);
    if (errno != 0 || rest == number.c_str() || *rest != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    *answer = static_cast<int>(value);
    return true;
}

}  // namespace

ModalChildOutcome Support_RunModalProgram(const char* program, const std::vector<std::string>& arguments,
                                          int* answer, bool (*keepWaiting)())
{
    const CDialogUpScope dialogUp;
    if (program == nullptr || answer == nullptr || arguments.empty())
        return MODAL_CHILD_FAILED;
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return MODAL_CHILD_FAILED;
    const sigset_t ending = EndingSignals();
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &ending, &saved);
    const pid_t child = fork();
    if (child == 0)
        StartChild(program, argv.data(), fds[1]);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return MODAL_CHILD_FAILED;
    }
    setpgid(child, child);  // here too: whichever of the two runs first makes the group

    ModalChildOutcome outcome = MODAL_CHILD_FAILED;
    std::string received;
    for (;;) {
        pollfd watch{fds[0], POLLIN, 0};
        const int ready = poll(&watch, 1, kPollMilliseconds);
        if (ready > 0) {
            char bytes[kMostAnswerBytes];
            const ssize_t n = read(fds[0], bytes, sizeof bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;  // the child ended without an answer
            received.append(bytes, static_cast<size_t>(n));
            if (received.find('\n') != std::string::npos) {
                if (ParseAnswer(received, answer))
                    outcome = MODAL_CHILD_ANSWERED;
                break;
            }
            if (received.size() > kMostAnswerBytes)
                break;
            continue;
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

const char* Support_OwnProgram()
{
    return "/proc/self/exe";
}
