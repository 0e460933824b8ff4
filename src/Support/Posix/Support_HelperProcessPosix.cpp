// Helpers on POSIX: fork and exec at once, a stream socket pair between the two, limits and the
// tie to the parent set between the fork and the exec (see Support_HelperProcess.h).
#include "Support/Support_HelperProcess.h"

#include "Platform/Platform_Sanitizers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPoll{16};
// How long a helper asked to end, or ending of itself, may take before it is killed.
constexpr milliseconds kEndWait{2000};

// Under a sanitizer an address-space limit cannot hold (its shadow memory alone passes any).
constexpr bool kSanitized = PLATFORM_ADDRESS_SANITIZER || PLATFORM_THREAD_SANITIZER;

// The signals that end the helper. They stay blocked from before the fork until the helper has put
// back their default action, so one sent at once is not taken by a handler the helper inherited
// (which would leave the helper running).
sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// The helper's environment. Under a sanitizer its handlers of crashes step aside, so a crash of
// the helper ends it by its signal as in any other build; AddressSanitizer's own resident-memory
// limit is then the memory bound, its end made to look like a helper out of memory
// (ThreadSanitizer has none: the parent watches the helper, OverMemory).
std::vector<std::string> HelperEnvironment(const HelperLimits& limits)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    if (!kSanitized || limits.memoryBytes == 0)
        return environment;
    const std::string name = PLATFORM_ADDRESS_SANITIZER ? "ASAN_OPTIONS=" : "TSAN_OPTIONS=";
    std::string options = name;
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it->rfind(name, 0) == 0) {
            options = *it + ":";
            environment.erase(it);
            break;
        }
    }
    options += "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0";
    if (PLATFORM_ADDRESS_SANITIZER)
        options += ":detect_leaks=0:hard_rss_limit_mb=" + std::to_string(limits.memoryBytes >> 20) +
                   ":exitcode=" + std::to_string(SUPPORT_HELPER_OUT_OF_MEMORY);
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

// The helper between fork and exec: only calls that are safe in a forked copy of a process with
// threads.
[[noreturn]] void StartHelper(const char* program, char* const* argv, char* const* envp, int socketFd, int nowhere,
                              pid_t parent, const HelperLimits& limits)
{
    // Killed when the parent's starting thread ends; a parent that ended before this took hold
    // leaves the helper to another parent already, and the helper ends at once.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    if (nowhere >= 0 && dup2(nowhere, STDERR_FILENO) < 0)
        _exit(127);
    setpgid(0, 0);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTERM, &byDefault, nullptr);
    sigaction(SIGINT, &byDefault, nullptr);
    sigaction(SIGHUP, &byDefault, nullptr);
    sigaction(SIGPIPE, &byDefault, nullptr);
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
    SetLimit(RLIMIT_STACK, limits.stackBytes);
    if (!kSanitized)
        SetLimit(RLIMIT_AS, limits.memoryBytes);
    // The socket is closed on exec everywhere else; its copy on the helper's descriptor is not.
    if (socketFd == SUPPORT_HELPER_FD ? fcntl(socketFd, F_SETFD, 0) < 0 : dup2(socketFd, SUPPORT_HELPER_FD) < 0)
        _exit(127);
    close_range(SUPPORT_HELPER_FD + 1, ~0U, 0);
    execve(program, argv, envp);
    _exit(127);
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

// Waits until `deadline` for the helper to end; true with its status when it did.
bool WaitFor(pid_t helper, HelperDeadline deadline, int* status)
{
    const timespec pause{0, 10 * 1000 * 1000};
    for (;;) {
        const pid_t ended = waitpid(helper, status, WNOHANG);
        if (ended == helper)
            return true;
        if ((ended < 0 && errno != EINTR) || HelperClock::now() >= deadline)
            return false;
        nanosleep(&pause, nullptr);
    }
}

// The resident bytes of process `pid` (0 when not known).
uint64_t ResidentBytes(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return 0;
    unsigned long long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%llu %llu", &size, &resident) == 2;
    std::fclose(file);
    return read ? resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// In the helper: moves every byte by `step` (a read or a send on its socket, which blocks),
// again after an interrupted one; false when the parent's end is closed.
template <typename Byte, typename Step>
bool WholeOnHelperSocket(Byte* at, size_t size, Step step)
{
    while (size > 0) {
        const ssize_t n = step(at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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
    // Everything the helper needs is made before the fork.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = HelperEnvironment(limits);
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
    const pid_t parent = getpid();
    const pid_t helper = fork();
    if (helper == 0)
        StartHelper(program, argv.data(), envp.data(), fds[1], nowhere, parent, limits);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(fds[1]);
    if (nowhere >= 0)
        close(nowhere);
    if (helper < 0) {
        close(fds[0]);
        return false;
    }
    setpgid(helper, helper);  // here too: whichever of the two runs first makes the group
    m_pid = helper;
    m_socket = fds[0];
    m_watchedBytes = PLATFORM_THREAD_SANITIZER ? limits.memoryBytes : 0;
    m_overMemory = false;
    return true;
}

bool CHelperProcess::OverMemory()
{
    if (m_watchedBytes == 0 || m_overMemory || m_pid <= 0 || ResidentBytes(m_pid) <= m_watchedBytes)
        return false;
    kill(m_pid, SIGKILL);
    m_overMemory = true;
    return true;
}

HelperWait CHelperProcess::WaitReady(short events, HelperDeadline deadline, bool (*keepWaiting)())
{
    for (;;) {
        if (m_socket < 0)
            return HELPER_CLOSED;
        const HelperDeadline now = HelperClock::now();
        if (now >= deadline)
            return HELPER_LATE;
        const auto left = deadline - now;
        const milliseconds wait = left < kPoll ? std::chrono::ceil<milliseconds>(left) : kPoll;
        pollfd watch{m_socket, events, 0};
        const int ready = poll(&watch, 1, static_cast<int>(wait.count()));
        if (ready > 0)
            return HELPER_DONE;  // ready, or closed: the next send or receive tells
        if (ready < 0 && errno != EINTR)
            return HELPER_CLOSED;
        OverMemory();  // a helper killed here closes its end
        if (keepWaiting != nullptr && !keepWaiting())
            return HELPER_STOPPED;
    }
}

HelperWait CHelperProcess::Send(const void* bytes, size_t size, HelperDeadline deadline, bool (*keepWaiting)())
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        if (m_socket < 0)
            return HELPER_CLOSED;
        const ssize_t n = send(m_socket, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            at += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const HelperWait ready = WaitReady(POLLOUT, deadline, keepWaiting);
            if (ready != HELPER_DONE)
                return ready;
        } else if (n == 0 || errno != EINTR) {
            return HELPER_CLOSED;
        }
    }
    return HELPER_DONE;
}

HelperWait CHelperProcess::ReceiveSome(void* bytes, size_t capacity, size_t* got, HelperDeadline deadline,
                                       bool (*keepWaiting)())
{
    *got = 0;
    if (capacity == 0)
        return m_socket >= 0 ? HELPER_DONE : HELPER_CLOSED;
    for (;;) {
        const HelperWait ready = WaitReady(POLLIN, deadline, keepWaiting);
        if (ready != HELPER_DONE)
            return ready;
        const ssize_t n = recv(m_socket, bytes, capacity, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return HELPER_CLOSED;
        *got = static_cast<size_t>(n);
        return HELPER_DONE;
    }
}

HelperWait CHelperProcess::Receive(void* bytes, size_t size, HelperDeadline deadline, bool (*keepWaiting)())
{
    auto* at = static_cast<uint8_t*>(bytes);
    while (size > 0) {
        size_t got = 0;
        const HelperWait outcome = ReceiveSome(at, size, &got, deadline, keepWaiting);
        if (outcome != HELPER_DONE)
            return outcome;
        at += got;
        size -= got;
    }
    return m_socket >= 0 ? HELPER_DONE : HELPER_CLOSED;
}

HelperExit CHelperProcess::End(EndHow how)
{
    if (m_socket >= 0)
        close(m_socket);
    m_socket = -1;
    if (m_pid <= 0)
        return {};
    const pid_t helper = m_pid;
    m_pid = -1;
    int status = 0;
    if (how == HELPER_ASK) {
        kill(-helper, SIGTERM);
        kill(helper, SIGTERM);
    }
    if (how == HELPER_KILL || !WaitFor(helper, HelperClock::now() + kEndWait, &status)) {
        kill(-helper, SIGKILL);
        kill(helper, SIGKILL);
        while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (m_overMemory) {
        m_overMemory = false;
        return {0, SUPPORT_HELPER_OUT_OF_MEMORY};
    }
    return ExitOf(status);
}

const char* Support_OwnProgram()
{
    return "/proc/self/exe";
}

bool Support_HelperRead(void* bytes, size_t size)
{
    return WholeOnHelperSocket(static_cast<uint8_t*>(bytes), size,
                               [](uint8_t* at, size_t n) { return read(SUPPORT_HELPER_FD, at, n); });
}

bool Support_HelperWrite(const void* bytes, size_t size)
{
    return WholeOnHelperSocket(static_cast<const uint8_t*>(bytes), size,
                               [](const uint8_t* at, size_t n) { return send(SUPPORT_HELPER_FD, at, n, MSG_NOSIGNAL); });
}

bool Support_HelperBoundProcessorTime(milliseconds bound)
{
    // One timer on the process's processor clock, made at the first call; when it runs out the
    // helper ends at once.
    static timer_t s_timer;
    static bool s_made = false;
    if (!s_made) {
        struct sigaction onTimeUp {};
        onTimeUp.sa_handler = [](int) { _exit(SUPPORT_HELPER_OUT_OF_TIME); };
        sigemptyset(&onTimeUp.sa_mask);
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGXCPU;
        if (sigaction(SIGXCPU, &onTimeUp, nullptr) != 0 ||
            timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &s_timer) != 0)
            return false;
        sigset_t timeUp;
        sigemptyset(&timeUp);
        sigaddset(&timeUp, SIGXCPU);
        pthread_sigmask(SIG_UNBLOCK, &timeUp, nullptr);
        s_made = true;
    }
    const auto seconds = std::chrono::floor<std::chrono::seconds>(bound);
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(seconds.count());
    when.it_value.tv_nsec = static_cast<long>(std::chrono::nanoseconds(bound - seconds).count());
    return timer_settime(s_timer, 0, &when, nullptr) == 0;
}
