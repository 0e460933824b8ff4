// The stall rule of HTTP transfers, judged by our own clock: a transfer is given up once fewer than
// a given number of bytes a second have moved (sent and received together) over the last so many
// seconds, however they were spread inside that time. A server that sends in bursts, or goes silent
// after a fast start, is judged by what moved in the whole window rather than by a short average
// that each burst lifts again. Pure logic: the worker feeds it times and byte counts.
#pragma once

#include <cstdint>

class CHttpStallWatch {
public:
    // Starts judging at `nowMs` (milliseconds of a steady clock). Nothing is judged before `seconds`
    // have passed since, and nothing at all when the watch never started. A rate or time of 0 or less
    // judges nothing.
    void Start(int32_t bytesPerSecond, int32_t seconds, int64_t nowMs);
    bool Started() const { return m_started; }
    // Records the byte count the transfer reports at `nowMs` (a count that goes down has started over,
    // as after a redirect, and all of it moved since). True when, over a span of at least the window
    // ending now, fewer than the rate's bytes a second moved.
    bool Stalled(int64_t count, int64_t nowMs);
    // Adds bytes that moved outside the reported count (header lines); nothing before the start.
    void Add(int64_t bytes);
    // Bytes moved since the start.
    int64_t Moved() const { return m_moved; }

private:
    struct Sample {
        int64_t timeMs;
        int64_t moved;
    };
    // Samples are kept at least a window's 1/kSteps apart, so the ring holds a whole window and the
    // newest sample before it.
    static constexpr int32_t kSteps = 32;
    static constexpr int32_t kCapacity = kSteps + 4;

    const Sample& At(int32_t index) const { return m_samples[(m_first + index) % kCapacity]; }
    void Push(const Sample& sample);

    bool m_started = false;
    int64_t m_bytesPerSecond = 0;
    int64_t m_windowMs = 0;
    int64_t m_stepMs = 1;              // least time between two samples
    int64_t m_lastCount = 0;           // the count reported last
    int64_t m_moved = 0;               // bytes moved since the start
    Sample m_samples[kCapacity] = {};  // a ring, oldest first from m_first
    int32_t m_first = 0;
    int32_t m_count = 0;
};
