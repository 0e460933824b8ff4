/*
 * Keeps two replaceable process-wide callbacks; setting one returns its predecessor, and invoking
 * an unset one does nothing.
 */
#include "Support/Support_MessagePump.h"

#include <atomic>

namespace {
std::atomic<SupportMessagePump> g_pump{nullptr};
std::atomic<SupportQuitPoster> g_quitPoster{nullptr};
}

SupportMessagePump Support_SetMessagePump(SupportMessagePump pump)
{
    return g_pump.exchange(pump);
}

void Support_PumpMessages()
{
    // Loaded once, so a swap between test and call cannot turn the pointer null.
    if (SupportMessagePump pump = g_pump.load())
        pump();
}

SupportQuitPoster Support_SetQuitPoster(SupportQuitPoster poster)
{
    return g_quitPoster.exchange(poster);
}

void Support_PostQuit()
{
    if (SupportQuitPoster poster = g_quitPoster.load())
        poster();
}
