/*
 * Counts the bytes that large unfinished frames hold of one shared bound and the packets waiting
 * for it, and supplies the clock they are judged by. Each successful claim needs a release of the
 * same size.
 */
#include "Networking/Networking_PacketRoom.h"

#include <chrono>

namespace {

// Main thread only: the debugger's keep-alive thread reads only its own link, which takes no room.
size_t g_claimed = 0;
size_t g_waiting = 0;
int64_t (*g_clock)() = nullptr;

}  // namespace

int64_t Net_NowMs()
{
    if (g_clock != nullptr)
        return g_clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Net_SetClock(int64_t (*clock)())
{
    g_clock = clock;
}

bool Net_ClaimUnfinished(size_t bytes)
{
    // Comparing with the room left avoids a sum that could overflow; g_claimed never exceeds the
    // bound, so the subtraction cannot wrap.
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

void Net_CountWaiting(bool waits)
{
    if (waits)
        ++g_waiting;
    else if (g_waiting > 0)
        --g_waiting;
}

size_t Net_PacketsWaiting()
{
    return g_waiting;
}
