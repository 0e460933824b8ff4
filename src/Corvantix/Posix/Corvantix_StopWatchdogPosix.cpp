// The grace of a request to end the program. The handler of the first request notes its signal and
// time and posts a semaphore; a thread made at the start waits on it, sleeps out the grace and,
// when the main thread has not reached the ordinary shutdown by then, writes the line and ends
// the process; when it has, it sleeps out the shutdown's bound and ends the process so if the
// shutdown is still under way. A request within the repeat window of the first is that one again
// and is dropped; a later one writes the line and ends the process in the handler itself. Only
// calls that are safe in a signal handler make the line and end the process: the main thread may
// be held anywhere, with any lock taken.
#include "Corvantix/Posix/Corvantix_StopWatchdogPosix.h"

#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <csignal>
#include <initializer_list>
#include <thread>

#include "Code/Code_Stop.h"
#include "Corvantix/Corvantix_Signals.h"
#include "Support/Support_Phase.h"
#include "Support/Support_TempFolder.h"

namespace {

// Who has the last word on a request: the grace and a later request may end the process while
// running; in the ordinary shutdown the shutdown's bound and a later request may; while the output
// is held, neither; once ending, the one caller that set it.
enum StopState : int { kRunning, kInShutdown, kHeld, kEnding };

std::atomic<bool> s_prepared{false};
std::atomic<int> s_state{kRunning};
std::atomic<int> s_graceMilliseconds{CORVANTIX_STOP_GRACE_SECONDS * 1000};
std::atomic<const char* (*)(int)> s_line{nullptr};
// The monotonic time of the first request in nanoseconds, 0 before it: the one handler that sets it
// from 0 took the first request, whatever thread each came on.
std::atomic<int64_t> s_firstTime{0};
// The first request's signal, written before s_firstRequest is posted (TakeSignal).
std::atomic<int> s_firstSignal{0};
sem_t s_firstRequest;
// When the main thread last began the ordinary shutdown, written before the state says it is in it.
std::atomic<int64_t> s_shutdownStart{0};

constexpr int64_t kNanosecondsPerMillisecond = 1000000;
constexpr int64_t kNanosecondsPerSecond = 1000000000;

// Names the request by `signal` unless one of a lower number is named: two requests taken together
// come in the system's order, the lower number first, whichever thread's handler counts first.
void TakeSignal(int signal)
{
    int named = s_firstSignal.load();
    while ((named == 0 || signal < named) && !s_firstSignal.compare_exchange_weak(named, signal)) {
    }
}

// The monotonic clock in nanoseconds (async-signal-safe).
int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t time)
{
    const timespec until{static_cast<time_t>(time / kNanosecondsPerSecond),
                         static_cast<long>(time % kNanosecondsPerSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Moves the state from one of `from` to `to`; false when it was in none of them.
bool Claim(std::initializer_list<int> from, int to)
{
    int state = s_state.load();
    for (;;) {
        bool allowed = false;
        for (const int f : from)
            allowed = allowed || state == f;
        if (!allowed)
            return false;
        if (s_state.compare_exchange_weak(state, to))
            return true;
    }
}

// A line built without the C library's formatting, which a signal handler may not call; what
// does not fit is cut off.
class CStopLine {
public:
    CStopLine& operator<<(const char* text)
    {
        for (; text != nullptr && *text != '\0' && m_length < sizeof m_text; ++text)
            m_text[m_length++] = *text;
        return *this;
    }
    CStopLine& operator<<(int number)
    {
        char digits[12];
        size_t count = 0;
        unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (number < 0)
            *this << "-";
        while (count > 0 && m_length < sizeof m_text)
            m_text[m_length++] = digits[--count];
        return *this;
    }
    void Write() const
    {
        size_t written = 0;
        while (written < m_length) {
            const ssize_t n = write(STDERR_FILENO, m_text + written, m_length - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            written += static_cast<size_t>(n);
        }
    }

private:
    char m_text[256];
    size_t m_length = 0;
};

const char* SignalName(int signal)
{
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "a signal";
}

// Ends the process at once; its temporary folder goes as it goes at the ordinary shutdown.
[[noreturn]] void EndProcess(int code)
{
    Support_DeleteTempFolderAtExit();
    _exit(code);
}

// Why the program ends at once.
enum class StopEnd { Grace, Shutdown, SecondRequest };

// Writes the line and ends the process with 128 + the signal, when the state allows the end;
// otherwise returns, and whoever holds the state has the last word.
void EndNow(int signal, StopEnd why)
{
    const bool claimed = why == StopEnd::Grace      ? Claim({kRunning}, kEnding)
                         : why == StopEnd::Shutdown ? Claim({kInShutdown}, kEnding)
                                                    : Claim({kRunning, kInShutdown}, kEnding);
    if (!claimed)
        return;
    CStopLine line;
    if (const auto fixed = s_line.load()) {
        line << fixed(signal);
        line.Write();
        EndProcess(128 + signal);
    }
    line << program_invocation_short_name << ": " << SignalName(signal) << ": ";
    if (why == StopEnd::Grace)
        line << "the game did not reach its shutdown within " << CORVANTIX_STOP_GRACE_SECONDS << " s";
    else if (why == StopEnd::Shutdown)
        line << "the game's shutdown did not end within " << CORVANTIX_STOP_SHUTDOWN_SECONDS << " s";
    else
        line << "a second request to end, obeyed at once";
    line << ", held in \"" << Support_Phase() << "\"; exit code " << 128 + signal << "\n";
    line.Write();
    EndProcess(128 + signal);
}

void Watch()
{
    while (sem_wait(&s_firstRequest) != 0) {
        if (errno != EINTR)
            return;
    }
    const int64_t first = s_firstTime.load();
    const int64_t grace = s_graceMilliseconds.load() * kNanosecondsPerMillisecond;
    const int64_t bound = CORVANTIX_STOP_SHUTDOWN_SECONDS * kNanosecondsPerSecond;
    // The deadline follows the state: the main thread may reach the shutdown while the grace runs.
    for (;;) {
        const int state = s_state.load();
        if (state != kRunning && state != kInShutdown)
            return;  // held output, or an end under way: neither is the watchdog's to end
        const int64_t deadline = state == kRunning ? first + grace : std::max(first, s_shutdownStart.load()) + bound;
        if (Now() < deadline)
            SleepUntil(deadline);
        else
            EndNow(s_firstSignal.load(), state == kRunning ? StopEnd::Grace : StopEnd::Shutdown);
    }
}

}  // namespace

void Corvantix_PrepareStopWatchdog()
{
    if (!s_prepared.exchange(true))
        sem_init(&s_firstRequest, 0, 0);
}

void Corvantix_TakeStopRequest(int signal)
{
    // 0 is "none yet"; the monotonic clock is past it from the start of the system anyway.
    const int64_t now = std::max<int64_t>(Now(), 1);
    int64_t first = 0;
    if (s_firstTime.compare_exchange_strong(first, now)) {
        TakeSignal(signal);
        Code_TakeStopSignal();
        sem_post(&s_firstRequest);
        return;
    }
    // The same request sent again (to the process, then to its group), or one on another thread at
    // the same time, whose clock may read earlier than the first's: the stop record is left as it
    // is, which the shutdown may have cleared for the game's last events. Two signals pending at
    // once are handed out in the order of their numbers, but the second may go to another thread
    // whose handler counts first: one taken with the first is the first's rival for its name.
    if (now - first < CORVANTIX_STOP_REPEAT_MILLISECONDS * kNanosecondsPerMillisecond) {
        if (std::abs(now - first) < CORVANTIX_STOP_TOGETHER_MILLISECONDS * kNanosecondsPerMillisecond)
            TakeSignal(signal);
        return;
    }
    Code_TakeStopSignal();
    EndNow(signal, StopEnd::SecondRequest);
}

void Corvantix_StartStopWatchdog()
{
    static std::atomic<bool> s_started{false};
    if (!s_started.exchange(true))
        std::thread(Watch).detach();
}

void Corvantix_SetStopTerms(const SCorvantixStopTerms& terms)
{
    s_graceMilliseconds.store(terms.graceMilliseconds);
    s_line.store(terms.line);
}

void Corvantix_SetInShutdown(bool inShutdown)
{
    if (inShutdown) {
        s_shutdownStart.store(Now());
        Claim({kRunning}, kInShutdown);
    } else {
        Claim({kInShutdown}, kRunning);
    }
}

int Corvantix_StopSignal()
{
    return s_firstSignal.load();
}

bool Corvantix_HoldStopEnd()
{
    return !Code_StopSignalled() && Claim({kRunning, kInShutdown, kHeld}, kHeld);
}

int Corvantix_EndForStop(std::FILE* err)
{
    if (Claim({kRunning, kInShutdown, kHeld}, kEnding)) {
        const int signal = Corvantix_StopSignal();
        const auto fixed = s_line.load();
        if (fixed != nullptr)
            std::fputs(fixed(signal), err);
        return 128 + signal;
    }
    // The watchdog or a later request is ending the process with the line already.
    for (;;)
        pause();
}
