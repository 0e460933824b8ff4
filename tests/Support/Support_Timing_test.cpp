#include "Support/Support_Timing.h"

#include "Code/Code_Stop.h"
#include "Platform/Platform_Thread.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

TEST(SupportTiming, ClockIsMonotonicAndCoversASleep)
{
    Timing_Init();
    const int64_t t0 = Timing_Time();
    EXPECT_GE(t0, 0);
    Platform_Sleep(20);
    const int64_t t1 = Timing_Time();
    EXPECT_GE(t1 - t0, 20000);
    EXPECT_GE(Timing_Time(), t1);
}

TEST(SupportTiming, TimingSleepWaitsAtLeastItsSpan)
{
    Timing_Init();
    const int64_t t0 = Timing_Time();
    Timing_Sleep(20000);
    EXPECT_GE(Timing_Time() - t0, 20000);
}

TEST(SupportTiming, TickConversionDoesNotOverflow)
{
    struct Case {
        int64_t ticks;
        int64_t frequency;
        int64_t expected;
    };
    const Case cases[] = {
        {INT64_MAX, 1000000000, 9223372036854775LL},         // nanoseconds, end of the range
        {INT64_MAX, 3579545, 2576688388288113658LL},         // an old counter frequency
        {INT64_C(1) << 62, 10000000, 461168601842738790LL},  // 10 MHz counter
        {INT64_MAX, 1, INT64_MAX},                           // result out of range: saturates
        {INT64_MIN, 1, INT64_MIN},
        {-1500, 1000, -1500000},  // negative spans truncate toward zero
        {1, 3, 333333},
        {12345, 0, 0},  // no frequency
        {12345, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Timing_TicksToMicroseconds(c.ticks, c.frequency), c.expected)
            << c.ticks << " ticks at " << c.frequency;
}

// A clock that moves 100 us per reading and by the slept time on each sleep.
class SupportTimingFakeClock : public testing::Test {
protected:
    int64_t clock = 5000000;
    int64_t step = 100;
    int pumps = 0;
    std::vector<int> sleeps;

    STimingSleepServices Services()
    {
        return {[this] { return clock += step; },
                [this](int ms) {
                    sleeps.push_back(ms);
                    clock += int64_t{ms} * 1000;
                },
                [this] { ++pumps; }};
    }
};

TEST_F(SupportTimingFakeClock, SleepsAllButTheLastMillisecondsThenSpins)
{
    struct Case {
        int64_t span;
        std::vector<int> sleeps;
        int64_t waited;  // the span actually waited out
    };
    const Case cases[] = {
        {1500, {}, 1500},             // short: spins only
        {2500, {1}, 2500},            // sleeps 1 ms, spins the rest
        {10000000, {2999}, 3000000},  // cut to 3 seconds
    };
    for (const Case& c : cases) {
        sleeps.clear();
        pumps = 0;
        const int64_t before = clock;
        Timing_SleepWith(c.span, Services());
        const int64_t elapsed = clock - before;
        EXPECT_EQ(sleeps, c.sleeps) << c.span;
        EXPECT_GE(elapsed, c.waited) << c.span;
        EXPECT_LT(elapsed, c.waited + 1000) << c.span;  // ends within a few fake readings
        EXPECT_GT(pumps, 0) << c.span;
    }
}

TEST_F(SupportTimingFakeClock, NothingForZeroOrNegative)
{
    for (int64_t span : {int64_t{0}, int64_t{-1}, INT64_MIN}) {
        const int64_t before = clock;
        Timing_SleepWith(span, Services());
        EXPECT_EQ(clock, before);
        EXPECT_EQ(pumps, 0);
    }
}

// A stop request ends a wait: the spin at its first round, the sleep of the real clock in its
// first slice (a wait of 3 s is left after far less).
TEST_F(SupportTimingFakeClock, AStopRequestEndsTheWait)
{
    Code_RequestStop(CODE_STOP_SIGNAL);
    Timing_SleepWith(1500, Services());
    const int64_t before = Timing_Time();
    Timing_Sleep(3000000);
    const int64_t waited = Timing_Time() - before;
    Code_ClearStop();
    EXPECT_EQ(pumps, 1);
    EXPECT_LT(waited, 1000000);
}

TEST_F(SupportTimingFakeClock, ClockGoingBackwardsEndsTheWait)
{
    step = -100;
    Timing_SleepWith(1500, Services());
    EXPECT_EQ(pumps, 1);
}
