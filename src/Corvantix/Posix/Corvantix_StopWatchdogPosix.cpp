// The grace of a request to end the runner. The handler of the first request notes its signal and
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
#include <thread>

#include "Corvantix/Corvantix_Signals.h"
#include "Support/Support_Phase.h"

namespace {

std::atomic<bool> s_prepared{false};
std::atomic<bool> s_inShutdown{false};
// Set by the one caller that writes the line and ends the process.
std::atomic<bool> s_ending{false};
// The first request, written before s_firstRequest is posted, read after it is taken.
int s_firstSignal = 0;
timespec s_firstTime{};
sem_t s_firstRequest;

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

// Why the runner ends at once.
enum class StopEnd { Grace, SecondRequest };

// Writes the line and ends the process with 128 + the signal; the second of two callers at once
// returns and lets the first end it.
void EndNow(int signal, StopEnd why)
{
    if (s_ending.exchange(true))
        return;
    CStopLine line;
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
    timespec deadline = s_firstTime;
    deadline.tv_sec += CORVANTIX_STOP_GRACE_SECONDS;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    if (!s_inShutdown.load())
        EndNow(s_firstSignal, StopEnd::Grace);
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
        s_firstSignal = signal;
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

void Corvantix_SetInShutdown(bool inShutdown)
{
    s_inShutdown.store(inShutdown);
}
