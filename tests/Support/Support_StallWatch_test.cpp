#include "Support/Support_StallWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

constexpr int32_t kRate = 1024;
constexpr int32_t kSeconds = 20;
constexpr int64_t kWindowMs = kSeconds * 1000;
constexpr int64_t kNever = -1;

// Bytes a transfer has moved by a time (ms since the watch started).
using Shape = std::function<int64_t(int64_t)>;

Shape Steady(int64_t bytesPerSecond)
{
    return [=](int64_t ms) { return bytesPerSecond * ms / 1000; };
}

// `bytes` at once and every `periodMs` after.
Shape Bursts(int64_t bytes, int64_t periodMs)
{
    return [=](int64_t ms) { return bytes * (ms / periodMs + 1); };
}

// Feeds the watch the shape's counts every `stepMs` for `lengthMs`; the first time it answers
// stalled, or kNever.
int64_t FirstStall(const Shape& shape, int64_t stepMs, int64_t lengthMs = 1800 * 1000)
{
    CStallWatch watch;
    constexpr int64_t kStart = 5'000'000;  // any steady-clock reading
    watch.Start(kRate * kSeconds, kWindowMs, kStart);
    for (int64_t ms = stepMs; ms <= lengthMs; ms += stepMs) {
        if (watch.Stalled(shape(ms), kStart + ms))
            return ms;
    }
    return kNever;
}

TEST(StallWatch, JudgesWhatMovedOverTheWholeWindowWhateverItsShape)
{
    struct Case {
        const char* name;
        Shape shape;
        int64_t earliest;  // the first stall falls within [earliest, latest]; kNever: none at all
        int64_t latest;
    };
    const Case cases[] = {
        {"the rate exactly", Steady(kRate), kNever, kNever},
        {"a steady 1100 B/s", Steady(1100), kNever, kNever},
        {"bursts above the rate", Bursts(8192, 5000), kNever, kNever},
        {"just under the rate", Steady(kRate - 24), kWindowMs, kWindowMs + 1000},
        {"silent", Steady(0), kWindowMs, kWindowMs + 1000},
        // 546 B/s and 323 B/s: a burst lifts any average of a few seconds over the rate.
        {"8 KiB every 15 s", Bursts(8192, 15000), kWindowMs, 35000},
        {"6 KiB every 19 s", Bursts(6144, 19000), kWindowMs, 40000},
        // A fast start is judged by what moved in the last window: silence after it stalls.
        {"silence after a fast start", [](int64_t ms) { return ms <= 3000 ? ms * 1000 : int64_t{3000000}; },
         3000 + kWindowMs, 3000 + kWindowMs + 1000},
    };
    for (const Case& test : cases) {
        for (int64_t stepMs : {250, 1000}) {
            SCOPED_TRACE(std::string(test.name) + ", a report every " + std::to_string(stepMs) + " ms");
            const int64_t stall = FirstStall(test.shape, stepMs);
            if (test.earliest == kNever) {
                EXPECT_EQ(stall, kNever);
            } else {
                EXPECT_GE(stall, test.earliest);
                EXPECT_LE(stall, test.latest);
            }
        }
    }
}

TEST(StallWatch, CountsThatStartOverAndBytesAddedAreAllMoved)
{
    // Each new response (a redirect) reports from 0 again: 2048 B/s in pieces of 7 s keeps going,
    // and so does a response whose header lines alone keep above the rate.
    CStallWatch watch;
    watch.Start(kRate * kSeconds, kWindowMs, 0);
    for (int64_t ms = 250; ms <= 600 * 1000; ms += 250)
        ASSERT_FALSE(watch.Stalled(2048 * (ms % 7000) / 1000, ms)) << ms;
    CStallWatch headers;
    headers.Start(kRate * kSeconds, kWindowMs, 0);
    for (int64_t ms = 250; ms <= 600 * 1000; ms += 250) {
        headers.Add(kRate / 4);
        ASSERT_FALSE(headers.Stalled(0, ms)) << ms;
    }
    // A watch that never started, or has no rate, judges nothing.
    CStallWatch idle;
    EXPECT_FALSE(idle.Stalled(0, 600 * 1000));
    CStallWatch noRate;
    noRate.Start(0, kWindowMs, 0);
    EXPECT_FALSE(noRate.Stalled(0, 600 * 1000));
}

TEST(StallWatch, PaceIsWhatMovedOverTheWholeWindow)
{
    // A watch with no least bytes only measures: no pace before a whole window, then the bytes a
    // second over it, whatever came before the window.
    CStallWatch pace;
    pace.Start(0, 10000, 0);
    EXPECT_EQ(pace.Pace(), -1);
    pace.Record(5000000, 100);  // a burst at the start
    for (int64_t ms = 250; ms < 10000; ms += 250) {
        pace.Record(5000000 + ms * 2, ms);
        ASSERT_EQ(pace.Pace(), -1) << ms;
        ASSERT_FALSE(pace.Stalled()) << ms;
    }
    for (int64_t ms = 10000; ms <= 60000; ms += 250)
        pace.Record(5000000 + ms * 2, ms);
    EXPECT_GE(pace.Pace(), 2000);
    EXPECT_LE(pace.Pace(), 2010);
    EXPECT_FALSE(pace.Stalled());
}

}  // namespace
