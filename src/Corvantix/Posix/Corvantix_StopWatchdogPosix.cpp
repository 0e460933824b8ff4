// The grace of a request to end the program. The handler of the first request notes its signal and
// time and posts a semaphore; a thread made at the start waits on it, sleeps out the grace and,
// when the main thread has not reached the ordinary shutdown by then, writes the line and ends
// the process. A later request writes it and ends the process in the handler itself. Only calls
// that are safe in a signal handler make the line and end the process: the main thread may be
// held anywhere, with any lock taken.
#include "Corvantix/Posix/Corvantix_StopWatchdogPosix.h"

#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <thread>

#include "Code/Code_Stop.h"
#include "Corvantix/Corvantix_Signals.h"
#include "Support/Support_Phase.h"

namespace {

// Who has the last word on a request: the grace and a second request may end the process while
// running; in the ordinary shutdown only a second request may; while the output is held, neither;
// once ending, the one caller that set it.
enum StopState : int { kRunning, kInShutdown, kHeld, kEnding };

std::atomic<bool> s_prepared{false};
std::atomic<int> s_state{kRunning};
std::atomic<int> s_graceMilliseconds{CORVANTIX_STOP_GRACE_SECONDS * 1000};
std::atomic<const char* (*)(int)> s_line{nullptr};
// The first request, written before s_firstRequest is posted, read after it is taken.
std::atomic<int> s_firstSignal{0};
timespec s_firstTime{};
sem_t s_firstRequest;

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
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

// Why the program ends at once.
enum class StopEnd { Grace, SecondRequest };

// Writes the line and ends the process with 128 + the signal, when the state allows the end;
// otherwise returns, and whoever holds the state has the last word.
void EndNow(int signal, StopEnd why)
{
    if (!(why == StopEnd::Grace ? Claim({kRunning}, kEnding) : Claim({kRunning, kInShutdown}, kEnding)))
        return;
    CStopLine line;
    if (const auto fixed = s_line.load()) {
        line << fixed(signal);
        line.Write();
        _exit(128 + signal);
    }
    line << program_invocation_short_name << ": " << SignalName(signal) << ": ";
    if (why == StopEnd::Grace)
        line << "the game did not reach its shutdown within " << CORVANTIX_STOP_GRACE_SECONDS << " s";
    else
        line << "a second request to end, obeyed at once";
    line << ", held in \"" << Support_Phase() << "\"; exit code " << 128 + signal << "\n";
    line.Write();
    _exit(128 + signal);
}

void Watch()
{
    while (sem_wait(&s_firstRequest) != 0) {
        if (errno != EINTR)
            return;
    }
    const int grace = s_graceMilliseconds.load();
    timespec deadline = s_firstTime;
    deadline.tv_nsec += static_cast<long>(grace % 1000) * 1000000L;
    deadline.tv_sec += grace / 1000 + deadline.tv_nsec / 1000000000L;
    deadline.tv_nsec %= 1000000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    EndNow(s_firstSignal.load(), StopEnd::Grace);
}

}  // namespace

void Corvantix_PrepareStopWatchdog()
{
    if (!s_prepared.exchange(true))
        sem_init(&s_firstRequest, 0, 0);
}

void Corvantix_TakeStopRequest(int signal, int32_t taken)
{
    if (taken == 1) {
        s_firstSignal.store(signal);
        clock_gettime(CLOCK_MONOTONIC, &s_firstTime);
        sem_post(&s_firstRequest);
        return;
    }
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
    if (inShutdown)
        Claim({kRunning}, kInShutdown);
    else
        Claim({kInShutdown}, kRunning);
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
    // The watchdog or a second request is ending the process with the line already.
    for (;;)
        pause();
}
