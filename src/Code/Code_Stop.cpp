/*
 * Keeps the reason for a stop and the count of signals in one atomic record, so both change in a
 * single step. Each writer passes Update a small function from the old record to the new one.
 */
#include "Code/Code_Stop.h"

namespace {

// Changes the record as `change` makes it from what it holds, against every other writer.
template <typename Change>
SupportStopRecord Update(Change change)
{
    SupportStopRecord now = g_SupportStopRequest.load();
    SupportStopRecord next;
    do {
        // A failed exchange reloads `now` and calls `change` again, so `change` must work only
        // from its argument.
        next = change(now);
    } while (!g_SupportStopRequest.compare_exchange_weak(now, next));
    return next;
}

}  // namespace

void Code_RequestStop(CodeStopReason reason)
{
    Update([reason](SupportStopRecord now) {
        // An error's request does replace a bound's, whose later withdrawal then finds another
        // reason and leaves it.
        if (now.reason != CODE_STOP_SIGNAL)
            now.reason = reason;
        return now;
    });
}

void Code_TakeStopSignal()
{
    Update([](SupportStopRecord now) {
        now.reason = CODE_STOP_SIGNAL;
        // The count stops at its maximum, since signed overflow is undefined.
        if (now.signals < INT32_MAX)
            ++now.signals;
        return now;
    });
}

bool Code_StopSignalled()
{
    return g_SupportStopRequest.load().reason == CODE_STOP_SIGNAL;
}

bool Code_StopSignalTaken()
{
    return g_SupportStopRequest.load().signals > 0;
}

void Code_ClearStop()
{
    Update([](SupportStopRecord now) {
        now.reason = CODE_STOP_NONE;
        return now;
    });
}

bool Code_RequestStopIfNone(CodeStopReason reason)
{
    bool set = false;
    Update([reason, &set](SupportStopRecord now) {
        // Assigned on every try, so the answer belongs to the exchange that succeeded.
        set = now.reason == CODE_STOP_NONE;
        if (set)
            now.reason = reason;
        return now;
    });
    return set;
}

void Code_ClearStopOf(CodeStopReason reason)
{
    Update([reason](SupportStopRecord now) {
        if (now.reason == reason)
            now.reason = CODE_STOP_NONE;
        return now;
    });
}
