// The push-notification event queue. Platform code would queue the notifications it receives and
// the asynchronous pass would raise them; this platform receives none, so nothing queues and the
// pass raises nothing. The queue holds the newest event first.
#pragma once

#include <cstdint>
#include <string>

struct PushEvent {
    bool local = false;
    int32_t type = 0;
    bool hasText = false;
    std::string text;
};

// Creates the queue and its lock "PushQMutex" once; later calls do nothing.
void Push_InitQueue();
// From any thread: queues an event (text may be null) at the head, creating the queue when needed,
// and writes "Queue PushEvent: type=<type>" to the debug console.
void Push_QueueEvent(bool local, int32_t type, const char* text);
// From the asynchronous pass: raises nothing on this platform.
void Push_ProcessEvents();
// The queued events, newest first (a copy taken under the lock).
size_t Push_QueuedCount();
bool Push_QueuedAt(size_t index, PushEvent* event);
// Frees every queued event (end of the run).
void Push_ClearQueue();
