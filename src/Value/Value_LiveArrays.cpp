/*
 * Keeps a set of array record addresses, changed and searched under one mutex. An atomic flag lets
 * the notes of made and freed records return without locking while tracking is off. Switching
 * tracking off empties the set, and records made meanwhile stay unknown after it is switched on
 * again.
 */
#include "Value/Value_LiveArrays.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace {

struct LiveArrays {
    std::atomic<bool> tracking{false};
    std::mutex lock;
    std::unordered_set<const void*> records;
};

LiveArrays& Live()
{
    static LiveArrays* live = new LiveArrays;  // outlives the values freed at exit
    return *live;
}

}  // namespace

void Value_TrackLiveArrays(bool on)
{
    LiveArrays& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    live.tracking.store(on, std::memory_order_relaxed);
    if (!on)
        live.records.clear();
}

void Value_NoteArrayMade(const ScriptArray* record)
{
    LiveArrays& live = Live();
    if (!live.tracking.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> hold(live.lock);
    live.records.insert(record);
}

void Value_NoteArrayFreed(const ScriptArray* record)
{
    LiveArrays& live = Live();
    if (!live.tracking.load(std::memory_order_relaxed))
        return;
    // Erasing an address that was never noted does nothing, so records older than the tracking may
    // be freed normally.
    std::lock_guard<std::mutex> hold(live.lock);
    live.records.erase(record);
}

ScriptArray* Value_FindLiveArray(const void* address)
{
    LiveArrays& live = Live();
    std::lock_guard<std::mutex> hold(live.lock);
    // The address is only compared, never dereferenced, so an arbitrary number may be looked up.
    return live.records.count(address) != 0 ? static_cast<ScriptArray*>(const_cast<void*>(address)) : nullptr;
}
