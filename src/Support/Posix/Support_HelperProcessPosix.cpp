// Helper processes on POSIX: fork and exec at once, a stream socket pair between the two, limits set
// between the fork and the exec (see Support_HelperProcess.h).
#include "Support/Support_HelperProcess.h"

#include "Platform/Platform_Sanitizers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace {

constexpr int kPollMilliseconds = 16;
// How long a child asked to end, or ending of itself, may take before it is killed.
constexpr int kEndMilliseconds = 2000;

// The signals that end the child. They stay blocked from before the fork until the child has put
// back their default action, so one sent at once is not taken by a handler the child inherited
// (which would leave the child running).
sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The child's environment. Under AddressSanitizer an address-space limit cannot hold (its shadow
// memory alone passes any), so the memory bound is the sanitizer's own resident-memory limit, whose
// end is made to look like a helper out of memory; its handlers of crashes step aside, so a crash
// of the child ends it by its signal as in any other build.
std::vector<std::string> ChildEnvironment(const HelperLimits& limits)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    if (!PLATFORM_ADDRESS_SANITIZER || limits.memoryBytes == 0)
        return environment;
    std::string options = "ASAN_OPTIONS=";
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it->rfind("ASAN_OPTIONS=", 0) == 0) {
            options = *it + ":";
            environment.erase(it);
            break;
        }
    }
    options += "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:hard_rss_limit_mb=" +
               std::to_string(limits.memoryBytes >> 20) + ":exitcode=" + std::to_string(SUPPORT_HELPER_OUT_OF_MEMORY);
    environment.push_back(options);
    return environment;
}

void SetLimit(int resource, uint64_t bytes)
{
    if (bytes == 0)
        return;
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(resource, &limit);
}

// The child between fork and exec: only calls that are safe in a forked copy of a process with
// threads.
[[noreturn]] void StartChild(const char* program, char* const* argv, char* const* envp, int socketFd, int nowhere,
                             const HelperLimits& limits)
{
    if (nowhere >= 0 && dup2(nowhere, STDERR_FILENO) < 0)
        _exit(127);
    setpgid(0, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTERM, &byDefault, nullptr);
    sigaction(SIGINT, &byDefault, nullptr);
    sigaction(SIGPIPE, &byDefault, nullptr);
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    SetLimit(RLIMIT_STACK, limits.stackBytes);
    if (!PLATFORM_ADDRESS_SANITIZER)
        SetLimit(RLIMIT_AS, limits.memoryBytes);
    // The socket is closed on exec everywhere else; its copy on the child's descriptor is not.
    if (socketFd == SUPPORT_HELPER_FD ? fcntl(socketFd, F_SETFD, 0) < 0 : dup2(socketFd, SUPPORT_HELPER_FD) < 0)
        _exit(127);
    close_range(SUPPORT_HELPER_FD + 1, ~0U, 0);
    execve(program, argv, envp);
    _exit(127);
}

// Sends every byte on `fd`; false when the other end is gone.
bool SendAll(int fd, const void* bytes, size_t size)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (size > 0 && fd >= 0) {
        const ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return size == 0;
}

HelperExit ExitOf(int status)
{
    HelperExit exit;
    if (WIFSIGNALED(status))
        exit.signal = WTERMSIG(status);
    else if (WIFEXITED(status))
        exit.code = WEXITSTATUS(status);
    return exit;
}

// Waits up to `milliseconds` for the child to end; true with its status when it did.
bool WaitFor(pid_t child, int milliseconds, int* status)
{
    const timespec pause{0, 10 * 1000 * 1000};
    for (int waited = 0; waited <= milliseconds; waited += 10) {
        const pid_t ended = waitpid(child, status, WNOHANG);
        if (ended == child)
            return true;
        if (ended < 0 && errno != EINTR)
            return false;
        nanosleep(&pause, nullptr);
    }
    return false;
}

}  // namespace

CHelperProcess::~CHelperProcess()
{
    End(HELPER_KILL);
}

bool CHelperProcess::Start(const char* program, const std::vector<std::string>& arguments, const HelperLimits& limits)
{
    End(HELPER_KILL);
    if (program == nullptr || arguments.empty())
        return false;
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = ChildEnvironment(limits);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    const int nowhere = limits.quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    const sigset_t ending = EndingSignals();
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &ending, &saved);
    const pid_t child = fork();
    if (child == 0)
        StartChild(program, argv.data(), envp.data(), fds[1], nowhere, limits);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(fds[1]);
    if (nowhere >= 0)
        close(nowhere);
    if (child < 0) {
        close(fds[0]);
        return false;
    }
    setpgid(child, child);  // here too: whichever of the two runs first makes the group
    m_pid = child;
    m_socket = fds[0];
    return true;
}

bool CHelperProcess::Send(const void* bytes, size_t size)
{
    return SendAll(m_socket, bytes, size);
}

HelperReceive CHelperProcess::ReceiveSome(void* bytes, size_t capacity, size_t* got, int64_t milliseconds,
                                          bool (*keepWaiting)())
{
    *got = 0;
    const int64_t deadline = milliseconds < 0 ? -1 : NowMilliseconds() + milliseconds;
    while (m_socket >= 0 && capacity > 0) {
        int wait = kPollMilliseconds;
        if (deadline >= 0) {
            const int64_t left = deadline - NowMilliseconds();
            if (left <= 0)
                return HELPER_LATE;
            wait = static_cast<int>(left < wait ? left : wait);
        }
        pollfd watch{m_socket, POLLIN, 0};
        const int ready = poll(&watch, 1, wait);
        if (ready > 0) {
            const ssize_t n = recv(m_socket, bytes, capacity, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return HELPER_CLOSED;
            *got = static_cast<size_t>(n);
            return HELPER_RECEIVED;
        }
        if (ready < 0 && errno != EINTR)
            return HELPER_CLOSED;
        if (keepWaiting != nullptr && !keepWaiting())
            return HELPER_STOPPED;
    }
    return m_socket >= 0 ? HELPER_RECEIVED : HELPER_CLOSED;
}

HelperReceive CHelperProcess::Receive(void* bytes, size_t size, int64_t milliseconds, bool (*keepWaiting)())
{
    auto* at = static_cast<uint8_t*>(bytes);
    const int64_t deadline = milliseconds < 0 ? -1 : NowMilliseconds() + milliseconds;
    while (size > 0) {
        const int64_t left = deadline < 0 ? -1 : deadline - NowMilliseconds();
        if (deadline >= 0 && left <= 0)
            return HELPER_LATE;
        size_t got = 0;
        const HelperReceive outcome = ReceiveSome(at, size, &got, left, keepWaiting);
        if (outcome != HELPER_RECEIVED)
            return outcome;
        at += got;
        size -= got;
    }
    return HELPER_RECEIVED;
}

HelperExit CHelperProcess::End(EndHow how)
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    if (m_pid <= 0)
        return {};
    const pid_t child = m_pid;
    m_pid = -1;
    int status = 0;
    if (how == HELPER_ASK) {
        kill(-child, SIGTERM);
        kill(child, SIGTERM);
    }
    if (how == HELPER_KILL || !WaitFor(child, kEndMilliseconds, &status)) {
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return ExitOf(status);
}

int64_t CHelperProcess::NowMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const char* Support_OwnProgram()
{
    return "/proc/self/exe";
}

bool Support_HelperRead(void* bytes, size_t size)
{
    auto* at = static_cast<uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t n = read(SUPPORT_HELPER_FD, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Support_HelperWrite(const void* bytes, size_t size)
{
    return SendAll(SUPPORT_HELPER_FD, bytes, size);
}
