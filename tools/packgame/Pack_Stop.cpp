#include "packgame/Pack_Stop.h"

#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "Code/Code_Stop.h"

namespace packgame {

namespace {

// Who has the last word: the packing (which may still end by the watchdog), the writing of the
// output (which ends as it would without a request), or the end by a request.
enum StopState : int { kPacking = 0, kWriting = 1, kWritten = 2, kEnding = 3 };

std::atomic<int> s_signal{0};
std::atomic<int> s_state{kPacking};
sem_t s_requested;

// Only calls that are safe in a signal handler: the handler of a second request calls it.
[[noreturn]] void EndNow(int signal)
{
    const char* line = Pack_StopLine(signal);
    size_t written = 0;
    const size_t length = std::strlen(line);
    while (written < length) {
        const ssize_t n = write(STDERR_FILENO, line + written, length - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    _exit(128 + signal);
}

// Ends the process unless the output is being written or already is.
void EndUnlessWriting(int signal)
{
    int packing = kPacking;
    if (s_state.compare_exchange_strong(packing, kEnding))
        EndNow(signal);
}

void OnStopSignal(int signal)
{
    const int savedErrno = errno;
    int none = 0;
    if (s_signal.compare_exchange_strong(none, signal)) {
        Code_RequestStop(CODE_STOP_SIGNAL);
        sem_post(&s_requested);
    } else {
        EndUnlessWriting(signal);  // a second request is not kept waiting
    }
    errno = savedErrno;
}

void Watch()
{
    while (sem_wait(&s_requested) != 0) {
        if (errno != EINTR)
            return;
    }
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_nsec += static_cast<long>(kPackStopGraceMilliseconds % 1000) * 1000000L;
    deadline.tv_sec += kPackStopGraceMilliseconds / 1000 + deadline.tv_nsec / 1000000000L;
    deadline.tv_nsec %= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    EndUnlessWriting(s_signal.load());
}

}  // namespace

void Pack_InstallStopHandlers()
{
    static std::atomic<bool> s_installed{false};
    if (s_installed.exchange(true))
        return;
    sem_init(&s_requested, 0, 0);
    std::thread(Watch).detach();
    for (const int sig : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

int Pack_StopSignal()
{
    return s_signal.load();
}

bool Pack_Stopping()
{
    return Support_StopRequested();
}

CPackWriting::CPackWriting()
{
    int state = s_state.load();
    while (!m_begun && !Pack_Stopping() && state != kEnding)
        m_begun = s_state.compare_exchange_weak(state, kWriting);
}

CPackWriting::~CPackWriting()
{
    int writing = kWriting;
    if (m_begun)
        s_state.compare_exchange_strong(writing, kWritten);
}

int Pack_EndForStop(std::FILE* err)
{
    int state = s_state.load();
    while (state != kEnding) {
        if (s_state.compare_exchange_weak(state, kEnding)) {
            const int signal = Pack_StopSignal();
            std::fputs(Pack_StopLine(signal), err);
            return 128 + signal;
        }
    }
    // The watchdog is ending the process with the line already.
    for (;;)
        pause();
}

const char* Pack_StopLine(int signal)
{
    return signal == SIGINT    ? "packgame: stopped by SIGINT; no data file was written\n"
           : signal == SIGTERM ? "packgame: stopped by SIGTERM; no data file was written\n"
                               : "packgame: stopped by a signal; no data file was written\n";
}

}  // namespace packgame
