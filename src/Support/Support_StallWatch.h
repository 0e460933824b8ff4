// The stall rule of a transfer, judged by a clock its user feeds: a transfer has stalled once fewer
// than a given number of bytes moved over the last window of that clock, however they were spread
// inside it. A peer that sends in bursts, or goes silent after a fast start, is judged by what moved
// in the whole window rather than by a short average that each burst lifts again. HTTP transfers
// feed it their worker's clock; network connections the time in which the runner was reading.
// Pure logic: the user feeds it times and byte counts.
#pragma once

#include <cstdint>

class CStallWatch {
public:
    // Starts judging at `nowMs` (milliseconds of the user's clock): stalled once fewer than
    // `leastBytes` moved over a window of `windowMs`. Nothing is judged before a whole window has
    // passed since, and nothing at all when the watch never started or the window is 0 or less; a
    // watch with no least bytes only measures (Pace).
    void Start(int64_t leastBytes, int64_t windowMs, int64_t nowMs);
    bool Started() const { return m_started; }
    // Records the byte count the transfer reports at `nowMs` (a count that goes down has started over,
    // as after a redirect, and all of it moved since).
    void Record(int64_t count, int64_t nowMs);
    // True when, over a span of at least the window ending at the last record, fewer than the least
    // bytes per window moved.
    bool Stalled() const;
    // Record, then Stalled.
    bool Stalled(int64_t count, int64_t nowMs)
    {
        Record(count, nowMs);
        return Stalled();
    }
    // Bytes a second moved over that span; -1 before a whole window has passed.
    int64_t Pace() const;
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
    // The span that is judged: false before a whole window has passed.
    bool Span(int64_t* moved, int64_t* spanMs) const;

    bool m_started = false;
    int64_t m_leastBytes = 0;
    int64_t m_windowMs = 0;
    int64_t m_stepMs = 1;              // least time between two samples
    int64_t m_lastCount = 0;           // the count reported last
    int64_t m_moved = 0;               // bytes moved since the start
    int64_t m_nowMs = 0;               // the time of the last record
    Sample m_samples[kCapacity] = {};  // a ring, oldest first from m_first
    int32_t m_first = 0;
    int32_t m_count = 0;
};
