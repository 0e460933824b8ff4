/*
 * Measures time as the distance from a stored monotonic start and builds the waits on that clock.
 * Timing_Init has to run first, since readings are otherwise taken against a start of 0. A wait
 * passes through a table of services, so its logic touches the clock, the sleep and the message
 * pump only through them.
 */
#include "Support/Support_Timing.h"

#include "Platform/Platform_Thread.h"
#include "Support/Support_MessagePump.h"
#include "Support/Support_Stop.h"

#include <atomic>
#include <climits>
#include <ctime>

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kMicrosecondsPerSecond = 1000000;
constexpr int64_t kLongestSleep = 3000000;  // 3 seconds
constexpr int64_t kSpinThreshold = 2000;    // shorter waits only spin
constexpr int kSleepSliceMs = 20;           // a sleep reads the stop request this often

// Set at Timing_Init, read from any thread.
std::atomic<int64_t> g_clockStart{0};
std::atomic<int64_t> g_clockStartForRandomize{0};

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t Saturate(__int128 value)
{
    // The comparison is made in 128 bits, before the narrowing that would lose the high bits.
    if (value > INT64_MAX)
        return INT64_MAX;
    if (value < INT64_MIN)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

}  // namespace

void Timing_Init()
{
    const int64_t start = MonotonicNanoseconds();
    g_clockStart.store(start);
    g_clockStartForRandomize.store(start);
}

int64_t Timing_Time()
{
    return Timing_TicksToMicroseconds(MonotonicNanoseconds() - g_clockStart.load(std::memory_order_relaxed),
                                      kNanosecondsPerSecond);
}

int64_t Timing_StartCount()
{
    return g_clockStartForRandomize.load();
}

int64_t Timing_TicksToMicroseconds(int64_t ticks, int64_t frequency)
{
    if (frequency <= 0)
        return 0;
    // Both parts truncate toward zero, like the plain division would.
    const int64_t seconds = ticks / frequency;
    const int64_t remainder = ticks % frequency;
    // At 1000000000 ticks per second, 2500000000 ticks split into 2 seconds and 500000000 left
    // over: 2000000 + 500000 microseconds.
    const __int128 whole = static_cast<__int128>(seconds) * kMicrosecondsPerSecond;
    const __int128 part = static_cast<__int128>(remainder) * kMicrosecondsPerSecond / frequency;
    return Saturate(whole + part);
}

void Timing_SleepWith(int64_t microseconds, const STimingSleepServices& services)
{
    if (microseconds <= 0)
        return;
    if (microseconds > kLongestSleep)
        microseconds = kLongestSleep;

    const int64_t start = services.now();
    // Leaves 1000 to 1999 microseconds for the spin, as room for a sleep that wakes late: a wait
    // of 16667 sleeps 15 ms and spins through the last 1667.
    if (microseconds >= kSpinThreshold)
        services.sleepMs(static_cast<int>((microseconds - 1000) / 1000));

    for (;;) {
        // Pumping comes before the clock test, so a positive wait handles messages at least once,
        // even when the sleep overran.
        services.pump();
        const int64_t now = services.now();
        if (now >= start + microseconds || now < start || Support_StopRequested())
            return;
    }
}

void Timing_Sleep(int64_t microseconds)
{
    // Built on the first call and reused by later ones.
    static const STimingSleepServices services{
        Timing_Time,
        [](int ms) {
            // 45 ms sleeps as 20, 20 and 5; the last step takes ms below zero, which ends the
            // loop.
            for (; ms > 0 && !Support_StopRequested(); ms -= kSleepSliceMs)
                Platform_Sleep(ms < kSleepSliceMs ? ms : kSleepSliceMs);
        },
        Support_PumpMessages,
    };
    Timing_SleepWith(microseconds, services);
}

void Timing_Wait(int64_t microseconds)
{
    Timing_Sleep(microseconds);
}
