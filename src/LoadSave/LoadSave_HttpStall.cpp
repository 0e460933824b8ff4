// The sliding-window stall rule of HTTP transfers.
#include "LoadSave/LoadSave_HttpStall.h"

#include <algorithm>

void CHttpStallWatch::Start(int32_t bytesPerSecond, int32_t seconds, int64_t nowMs)
{
    *this = CHttpStallWatch{};
    if (bytesPerSecond <= 0 || seconds <= 0)
        return;
    m_started = true;
    m_bytesPerSecond = bytesPerSecond;
    m_windowMs = int64_t{seconds} * 1000;
    m_stepMs = std::max<int64_t>(1, m_windowMs / kSteps);
    Push({nowMs, 0});
}

void CHttpStallWatch::Push(const Sample& sample)
{
    if (m_count == kCapacity) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    m_samples[(m_first + m_count) % kCapacity] = sample;
    ++m_count;
}

void CHttpStallWatch::Add(int64_t bytes)
{
    if (m_started && bytes > 0)
        m_moved += bytes;
}

bool CHttpStallWatch::Stalled(int64_t count, int64_t nowMs)
{
    if (!m_started)
        return false;
    m_moved += count >= m_lastCount ? count - m_lastCount : std::max<int64_t>(count, 0);
    m_lastCount = count;

    if (nowMs - At(m_count - 1).timeMs >= m_stepMs)
        Push({nowMs, m_moved});
    // The base is the newest sample a whole window old; older ones are no longer needed.
    const int64_t edge = nowMs - m_windowMs;
    while (m_count >= 2 && At(1).timeMs <= edge) {
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    const Sample& base = At(0);
    if (base.timeMs > edge)
        return false;  // not a whole window yet
    return (m_moved - base.moved) * 1000 < m_bytesPerSecond * (nowMs - base.timeMs);
}
