// The room that packets still coming to the clients of the game's servers take from one bound
// shared by all of them, and how long such a packet may stand still. A packet larger than a
// connection's own room waits, unread (its sender held back by the connection), until the bound
// has room for all of it; one that has its room comes whole unless its sender stops sending.
#pragma once

#include <cstddef>
#include <cstdint>

// A frame (header and payload) up to this size needs no room from the shared bound: it is what
// one read of a connection may bring.
constexpr size_t kNetOwnRoom = size_t{1} << 20;
// What the larger frames still coming may take over all the servers' clients.
constexpr size_t kNetMaxUnfinished = size_t{64} << 20;

// A packet still coming that moves fewer than stallBytes in stallMs (and is not finished in that
// time) is dropped with its connection: it stopped moving. A wait for room does not count.
struct NetPacketBounds {
    int32_t stallMs;
    uint32_t stallBytes;
};
constexpr NetPacketBounds kNetPacketBounds = {10000, 16384};
// Test hook: the bounds from now on (kNetPacketBounds until then).
void Net_SetPacketBounds(const NetPacketBounds& bounds);
const NetPacketBounds& Net_PacketBounds();

// The clock the packet rules judge by, in milliseconds of a steady clock. Test hook: another clock
// from now on (nullptr: the steady clock again), so the rules can be driven in virtual time.
int64_t Net_NowMs();
void Net_SetClock(int64_t (*clock)());

// Takes `bytes` of the shared bound: false, nothing taken, when they do not fit.
bool Net_ClaimUnfinished(size_t bytes);
void Net_ReleaseUnfinished(size_t bytes);
// What the frames still coming hold of the shared bound now.
size_t Net_UnfinishedBytes();
