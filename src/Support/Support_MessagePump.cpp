#include "Support/Support_MessagePump.h"

#include <atomic>

namespace {
std::atomic<SupportMessagePump> g_pump{nullptr};
}

SupportMessagePump Support_SetMessagePump(SupportMessagePump pump)
{
    return g_pump.exchange(pump);
}

void Support_PumpMessages()
{
    if (SupportMessagePump pump = g_pump.load())
        pump();
}
