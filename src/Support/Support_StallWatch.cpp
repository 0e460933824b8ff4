// The sliding-window stall rule of transfers.
#include "Support/Support_StallWatch.h"

#include <algorithm>

void CStallWatch::Start(int64_t leastBytes, int64_t windowMs, int64_t nowMs)
{
    *this = CStallWatch{};
    if (windowMs <= 0)
        return;
    m_started = true;
    m_leastBytes = std::max<int64_t>(leastBytes, 0);
    m_windowMs = windowMs;
    m_stepMs = std::max<int64_t>(1, m_windowMs / kSteps);
    m_nowMs = nowMs;
    // Keeps the ring from being empty: Record reads the newest sample and Span the oldest without
    // checking the count.
    Push({nowMs, 0});
}

void CStallWatch::Push(const Sample& sample)
{
    if (m_count == kCapacity) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    m_samples[(m_first + m_count) % kCapacity] = sample;
    ++m_count;
}

void CStallWatch::Add(int64_t bytes)
{
    // m_lastCount is left alone, so the next Record still takes its difference from the last
    // reported count.
    if (m_started && bytes > 0)
        m_moved += bytes;
}

void CStallWatch::Record(int64_t count, int64_t nowMs)
{
    if (!m_started)
        return;
    // After a count of 500, 700 adds 200, while 120 is a restart and adds 120.
    m_moved += count >= m_lastCount ? count - m_lastCount : std::max<int64_t>(count, 0);
    m_lastCount = count;
    m_nowMs = std::max(m_nowMs, nowMs);
    if (m_nowMs - At(m_count - 1).timeMs >= m_stepMs)
        Push({m_nowMs, m_moved});
    // The base is the newest sample a whole window old; older ones are no longer needed.
    const int64_t edge = m_nowMs - m_windowMs;
    // Sample 1 must itself be a window old before sample 0 goes. With an edge of 1500 and samples
    // at 1400, 1490 and 1520, 1400 is dropped and 1490 stays as the base.
    while (m_count >= 2 && At(1).timeMs <= edge) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
}

bool CStallWatch::Span(int64_t* moved, int64_t* spanMs) const
{
    if (!m_started)
        return false;
    const Sample& base = At(0);
    if (base.timeMs > m_nowMs - m_windowMs)
        return false;  // not a whole window yet
    *moved = m_moved - base.moved;
    *spanMs = m_nowMs - base.timeMs;
    return true;
}

bool CStallWatch::Stalled() const
{
    int64_t moved = 0;
    int64_t spanMs = 0;
    // Cross-multiplied, so no fraction is lost. At 1000 bytes per 10000 ms, a span of 10300 ms
    // needs 1030 bytes: 1029 is a stall, 1030 is not.
    return m_leastBytes > 0 && Span(&moved, &spanMs) && moved * m_windowMs < m_leastBytes * spanMs;
}

int64_t CStallWatch::Pace() const
{
    int64_t moved = 0;
    int64_t spanMs = 0;
    if (!Span(&moved, &spanMs))
        return -1;
    return spanMs > 0 ? moved * 1000 / spanMs : 0;
}
