// How the packet still coming on one client connection is judged: by what its peer did, never by
// what the runner did. The watch runs a clock of its own that moves only while the runner was ready
// to take the peer's bytes: from a look that left nothing waiting in the connection to the next,
// each such stretch counting at most lookGapMs, so a long frame of the game, a debugger pause or a
// connection the runner held back (its packet waiting for room, its messages not yet out) costs the
// peer nothing. Bytes that wait in the connection have moved. On that clock:
// - a packet still coming that gets fewer than stallBytes in stallMs has stopped: it is dropped;
// - while another packet waits for room, a packet that holds room must be whole within yieldMs of
//   the later of its room and the wait's start, at the pace it kept over the last paceMs: one that
//   will not be (or is not by then) gives its room up, dropped with its connection.
// Pure logic: the connection feeds it times and byte counts.
#pragma once

#include <cstdint>

#include "Support/Support_StallWatch.h"

struct NetPacketRules {
    int64_t lookGapMs;
    int64_t stallMs;
    int64_t stallBytes;
    int64_t yieldMs;
    int64_t paceMs;
};
constexpr NetPacketRules kNetPacketRules = {250, 60000, 1024, 60000, 10000};

class CNetPacketWatch {
public:
    // A packet begins at `nowMs`; `delivered` counts the bytes the connection brought before it.
    void Begin(int64_t nowMs, int64_t delivered);
    // Nothing is coming any more.
    void End();
    bool Coming() const { return m_coming; }
    // The packet got room from the shared bound: it is whole once `frameEnd` bytes were delivered.
    void Hold(int64_t frameEnd);
    void Release() { m_holding = false; }
    bool Holding() const { return m_holding; }
    // The runner looks at the connection at `nowMs`: `delivered` bytes have come so far (read, or
    // waiting in the connection); `othersWait` says whether another packet waits for room.
    void Look(int64_t nowMs, int64_t delivered, bool othersWait);
    // Whether the runner takes what comes from now until the next look (nothing waits in the
    // connection and the runner does not hold it back): only such time is the peer's.
    void SetReady(bool ready) { m_ready = ready; }
    // The packet stopped moving (stall rule), or holds room it must give up (yield rule).
    bool Stalled() const;
    bool Yields() const;
    // The watch's own clock, for tests.
    int64_t PeerMs() const { return m_peerMs; }

private:
    bool m_coming = false;
    bool m_ready = false;     // the runner was ready to take the peer's bytes since the last look
    bool m_holding = false;
    bool m_judged = false;    // another packet waits: the yield rule runs
    int64_t m_lastLookMs = 0;
    int64_t m_peerMs = 0;     // the watch's clock
    int64_t m_base = 0;       // delivered before the packet began
    int64_t m_delivered = 0;  // delivered at the last look
    int64_t m_frameEnd = 0;
    int64_t m_paceBase = 0;   // delivered when the room came
    int64_t m_heldFromMs = 0;  // on the watch's clock: the room came, the wait began (the later)
    CStallWatch m_stall;
    CStallWatch m_pace;
};
