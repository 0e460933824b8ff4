#include "Networking/Networking_PacketRoom.h"

namespace {

// Main thread only: the debugger's keep-alive thread reads only its own link, which takes no room.
size_t g_claimed = 0;
NetPacketBounds g_bounds = kNetPacketBounds;

}  // namespace

void Net_SetPacketBounds(const NetPacketBounds& bounds)
{
    g_bounds = bounds;
}

const NetPacketBounds& Net_PacketBounds()
{
    return g_bounds;
}

bool Net_ClaimUnfinished(size_t bytes)
{
    if (bytes > kNetMaxUnfinished - g_claimed)
        return false;
    g_claimed += bytes;
    return true;
}

void Net_ReleaseUnfinished(size_t bytes)
{
    g_claimed -= bytes < g_claimed ? bytes : g_claimed;
}

size_t Net_UnfinishedBytes()
{
    return g_claimed;
}
