/*
 * Holds push events in a list behind one mutex. The functions that use the list reach it through
 * PushEventQueue, which creates it on first use, so callers need no set-up call. Each takes the
 * lock for its own work only, so a count may be out of date by the time an index is used.
 */
#include "Run/Run_Push.h"

#include <memory>
#include <mutex>
#include <vector>

#include "Base/Base_Console.h"
#include "Platform/Platform_Thread.h"

namespace {

struct PushQueue {
    Mutex lock{"PushQMutex"};
    std::vector<PushEvent> events;  // newest first
};

std::once_flag s_pushQueueMade;
std::unique_ptr<PushQueue> s_pushQueue;

PushQueue& PushEventQueue()
{
    Push_InitQueue();
    return *s_pushQueue;
}

}  // namespace

void Push_InitQueue()
{
    std::call_once(s_pushQueueMade, [] { s_pushQueue = std::make_unique<PushQueue>(); });
}

void Push_QueueEvent(bool local, int32_t type, const char* text)
{
    PushEvent event;
    event.local = local;
    event.type = type;
    event.hasText = text != nullptr;
    event.text = text != nullptr ? text : "";
    DebugConsole.Output("Queue PushEvent: type=%d\n", type);
    PushQueue& queue = PushEventQueue();
    MutexLock hold(queue.lock);
    queue.events.insert(queue.events.begin(), std::move(event));
}

void Push_ProcessEvents() {}

size_t Push_QueuedCount()
{
    PushQueue& queue = PushEventQueue();
    MutexLock hold(queue.lock);
    return queue.events.size();
}

bool Push_QueuedAt(size_t index, PushEvent* event)
{
    PushQueue& queue = PushEventQueue();
    MutexLock hold(queue.lock);
    // An index past the end leaves *event untouched, so callers can walk from 0 until false.
    if (index >= queue.events.size())
        return false;
    *event = queue.events[index];
    return true;
}

void Push_ClearQueue()
{
    PushQueue& queue = PushEventQueue();
    MutexLock hold(queue.lock);
    queue.events.clear();
}
