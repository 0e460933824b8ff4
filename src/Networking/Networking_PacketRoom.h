// The room that packets still coming to the clients of the game's servers take from one bound
// shared by all of them. A packet larger than a connection's own room waits, unread (its sender
// held back by the connection), until the bound has room for all of it; one that has its room comes
// whole unless its sender stops sending or, while others wait, will not finish soon
// (Networking_PacketWatch.h).
#pragma once

#include <cstddef>
#include <cstdint>

// A frame (header and payload) up to this size needs no room from the shared bound: it is what
// one read of a connection may bring.
constexpr size_t kNetOwnRoom = size_t{1} << 20;
// What the larger frames still coming may take over all the servers' clients.
constexpr size_t kNetMaxUnfinished = size_t{64} << 20;

// The clock the packet rules judge by, in milliseconds of a steady clock. Test hook: another clock
// from now on (nullptr: the steady clock again), so the rules can be driven in virtual time.
int64_t Net_NowMs();
void Net_SetClock(int64_t (*clock)());

// Takes `bytes` of the shared bound: false, nothing taken, when they do not fit.
bool Net_ClaimUnfinished(size_t bytes);
void Net_ReleaseUnfinished(size_t bytes);
// What the frames still coming hold of the shared bound now.
size_t Net_UnfinishedBytes();
// Packets that wait for room now: one more (`waits`) or one fewer.
void Net_CountWaiting(bool waits);
size_t Net_PacketsWaiting();
