/*
 * Turns a connection's looks into two verdicts, Stalled and Yields. Begin opens a packet and Hold
 * marks its room; each Look advances the peer's clock first and then feeds the byte counts to the
 * watches, so the verdicts rest on the last Look.
 */
#include "Networking/Networking_PacketWatch.h"

#include <algorithm>

void CNetPacketWatch::Begin(int64_t nowMs, int64_t delivered)
{
    m_coming = true;
    m_ready = false;
    m_holding = false;
    m_judged = false;
    m_lastLookMs = nowMs;
    m_base = delivered;
    m_delivered = delivered;
    // m_peerMs runs on from packet to packet, so the watch starts at its present value, not at 0.
    m_stall.Start(kNetPacketRules.stallBytes, kNetPacketRules.stallMs, m_peerMs);
}

void CNetPacketWatch::End()
{
    m_coming = false;
    m_holding = false;
    m_judged = false;
}

void CNetPacketWatch::Hold(int64_t frameEnd)
{
    m_holding = true;
    // A wait that began before this room is judged from the room on (the first look tells).
    m_judged = false;
    m_frameEnd = frameEnd;
    m_heldFromMs = m_peerMs;
    m_pace.Start(0, kNetPacketRules.paceMs, m_peerMs);
    m_paceBase = m_delivered;
}

void CNetPacketWatch::Look(int64_t nowMs, int64_t delivered, bool othersWait)
{
    if (!m_coming)
        return;
    // With a limit of 250, a look 900 ms after the last adds 250, and a clock that went back adds
    // 0.
    if (m_ready)
        m_peerMs += std::clamp<int64_t>(nowMs - m_lastLookMs, 0, kNetPacketRules.lookGapMs);
    m_lastLookMs = nowMs;
    m_delivered = std::max(m_delivered, delivered);
    m_stall.Record(m_delivered - m_base, m_peerMs);
    if (!m_holding)
        return;
    m_pace.Record(m_delivered - m_paceBase, m_peerMs);
    // The minute runs from the later of the room and the start of the wait.
    if (!othersWait) {
        m_judged = false;
    } else if (!m_judged) {
        m_judged = true;
        m_heldFromMs = std::max(m_heldFromMs, m_peerMs);
    }
}

bool CNetPacketWatch::Stalled() const
{
    return m_coming && m_stall.Stalled();
}

bool CNetPacketWatch::Yields() const
{
    if (!m_coming || !m_holding || !m_judged)
        return false;
    const int64_t left = m_heldFromMs + kNetPacketRules.yieldMs - m_peerMs;
    const int64_t remaining = std::max<int64_t>(m_frameEnd - m_delivered, 0);
    if (left <= 0)
        return remaining > 0;
    const int64_t pace = m_pace.Pace();
    // The pace counts bytes per second: at 50000 with 20000 ms left, 1000000 remaining bytes just
    // fit and one more makes the packet yield. A negative pace gives no verdict.
    return pace >= 0 && remaining * 1000 > pace * left;
}
