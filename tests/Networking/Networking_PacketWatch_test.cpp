// The rules of a packet still coming, in virtual time: a peer, a kernel that holds what the runner
// has not read yet (its sender held back beyond that), and a runner that looks every frame, with
// pauses of its own. Each rule is tried on both sides of its bound.
#include "Networking/Networking_PacketWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kNever = -1;
constexpr int64_t kMiB = int64_t{1} << 20;
constexpr int64_t kFrameMs = 16;
constexpr int64_t kRead = kMiB;  // what one look reads at most

// Bytes the peer would have sent by a time (ms), were it never held back.
using Shape = std::function<int64_t(int64_t)>;

Shape Steady(int64_t bytesPerSecond, int64_t first = 0)
{
    return [=](int64_t ms) { return first + bytesPerSecond * ms / 1000; };
}
// `first` at once, then `bytes` every `periodMs`.
Shape Trickle(int64_t first, int64_t bytes, int64_t periodMs)
{
    return [=](int64_t ms) { return first + bytes * (ms / periodMs); };
}
// Sends at `bytesPerSecond` but stops between `fromMs` and `toMs`.
Shape Silence(int64_t bytesPerSecond, int64_t fromMs, int64_t toMs)
{
    return [=](int64_t ms) {
        const int64_t sending = std::min(ms, fromMs) + std::max<int64_t>(0, ms - toMs);
        return bytesPerSecond * sending / 1000;
    };
}

enum class Verdict { kNone, kStalled, kYielded, kWhole };

struct Run {
    Shape peer;
    int64_t frame = 0;       // the room it holds (0: none, only the stall rule judges it)
    int64_t waitFrom = -1;   // another packet waits from then on (-1: never)
    std::vector<std::pair<int64_t, int64_t>> pauses = {};  // the runner does not look: from, length
    int64_t kernel = 256 << 10;  // what waits in the connection before the sender is held back
};

struct Outcome {
    Verdict verdict = Verdict::kNone;
    int64_t atMs = kNever;
};

// Runs the runner's looks as the socket does (look, judge, read) for `lengthMs`.
Outcome Judge(const Run& run, int64_t lengthMs = 4000 * 1000)
{
    CNetPacketWatch watch;
    watch.Begin(0, 0);
    if (run.frame > 0)
        watch.Hold(run.frame);
    int64_t read = 0;
    for (int64_t ms = 0; ms <= lengthMs; ms += kFrameMs) {
        for (const auto& [from, length] : run.pauses) {
            if (ms >= from && ms < from + length)
                ms = from + length;
        }
        const int64_t pending = std::min(run.peer(ms) - read, run.kernel);
        watch.Look(ms, read + pending, run.waitFrom >= 0 && ms >= run.waitFrom);
        watch.SetReady(pending == 0);
        if (watch.Stalled())
            return {Verdict::kStalled, ms};
        if (watch.Yields())
            return {Verdict::kYielded, ms};
        const int64_t take = std::min(pending, kRead);
        read += take;
        watch.SetReady(take == pending);
        if (run.frame > 0 && read >= run.frame)
            return {Verdict::kWhole, ms};
    }
    return {};
}

struct Case {
    const char* name;
    Run run;
    Verdict verdict;
    int64_t earliest;  // the verdict falls within [earliest, latest]
    int64_t latest;
};

void Check(const Case& test)
{
    SCOPED_TRACE(test.name);
    const Outcome outcome = Judge(test.run);
    EXPECT_EQ(static_cast<int>(outcome.verdict), static_cast<int>(test.verdict));
    if (test.verdict != Verdict::kNone) {
        EXPECT_GE(outcome.atMs, test.earliest);
        EXPECT_LE(outcome.atMs, test.latest);
    }
}

// Fewer than 1 KiB in a minute of the peer's own time stops a packet; the runner's frames and
// pauses never count against the peer, however long.
TEST(NetPacketWatch, APacketStopsOnlyWhenItsPeerIsSilentForAMinute)
{
    const Case cases[] = {
        {"silent after a start", {Steady(0, 100000)}, Verdict::kStalled, 60000, 62500},
        {"silent for 30 s half-way", {Silence(50000, 10000, 40000)}, Verdict::kNone, 0, 0},
        {"silent for 59 s half-way", {Silence(50000, 10000, 69000)}, Verdict::kNone, 0, 0},
        {"silent for good half-way", {Silence(50000, 10000, INT64_MAX / 2)}, Verdict::kStalled, 70000, 72500},
        {"1 KiB every 25 s", {Trickle(0, 1024, 25000)}, Verdict::kNone, 0, 0},
        {"1 KiB every 70 s", {Trickle(0, 1024, 70000)}, Verdict::kStalled, 60000, 72500},
        {"an upload through frames of 12 s", {Steady(400000), 0, -1, {{1000, 12000}, {30000, 12000}, {60000, 12000}}},
         Verdict::kNone, 0, 0},
        {"an upload through a 20 s debugger pause", {Steady(40000), 0, -1, {{5000, 20000}}}, Verdict::kNone, 0, 0},
        // The peer is silent, and so is the runner for 20 s of it: only the peer's minute counts.
        {"silent, the runner paused 20 s", {Steady(0, 100000), 0, -1, {{30000, 20000}}}, Verdict::kStalled, 80000,
         82500},
        {"silent, the runner paused an hour", {Steady(0, 100000), 0, -1, {{10000, 3600000}}}, Verdict::kStalled,
         3660000, 3662500},
    };
    for (const Case& test : cases)
        Check(test);
}

// While another packet waits for room, a holder must be whole within a minute of the later of its
// room and the wait's start, at the pace it kept over the last 10 s; with no one waiting it finishes
// at any pace that moves.
TEST(NetPacketWatch, WhileAPacketWaitsAHolderThatWillNotFinishWithinAMinuteYields)
{
    constexpr int64_t kFrame = 16 * kMiB;
    const Shape trickler = Trickle(1200000, 20 << 10, 8000);
    const Case cases[] = {
        {"a trickler, no one waiting", {trickler, kFrame}, Verdict::kNone, 0, 0},
        {"a trickler while one waits", {trickler, kFrame, 0}, Verdict::kYielded, 10000, 12000},
        {"a trickler when a wait begins after 10 min", {trickler, kFrame, 600000}, Verdict::kYielded, 600000, 601000},
        {"20 KB/s, no one waiting", {Steady(20000), kFrame}, Verdict::kWhole, 838000, 840000},
        {"link speed while one waits", {Steady(100 * kMiB), kFrame, 0}, Verdict::kWhole, 0, 2000},
        {"1 MB/s while one waits", {Steady(1000000), kFrame, 0}, Verdict::kWhole, 16700, 16900},
        {"1 MB/s through a 20 s pause while one waits", {Steady(1000000), kFrame, 0, {{5000, 20000}}, 4 * kMiB},
         Verdict::kWhole, 0, 60000},
        {"whole in 56 s while one waits", {Steady(300000), kFrame, 0}, Verdict::kWhole, 55900, 56000},
        {"whole in 67 s while one waits", {Steady(250000), kFrame, 0}, Verdict::kYielded, 10000, 12000},
        // Always on a pace to be whole about 25 s later, so never whole: the minute runs from the
        // wait's start, and it yields once that is more than what is left of the minute.
        {"a pace that shrinks with what is left", {[](int64_t ms) {
             return kFrame - static_cast<int64_t>(static_cast<double>(kFrame) * std::exp(-ms / 30000.0));
         }, kFrame, 0}, Verdict::kYielded, 33000, 36000},
        {"silent for 30 s half-way while one waits", {Silence(1000000, 8000, 38000), kFrame, 0}, Verdict::kYielded,
         8000, 20000},
        {"silent for 30 s half-way, no one waiting", {Silence(1000000, 8000, 38000), kFrame}, Verdict::kWhole, 46700,
         46900},
    };
    for (const Case& test : cases)
        Check(test);
}

}  // namespace
