// The thread wrapper, the named lock and the sleep call used by the engine's worker threads (audio
// streaming, debugger keep-alive, HTTP requests).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// A named lock giving real mutual exclusion; the name is for diagnostics only. Not re-entrant.
class Mutex {
public:
    explicit Mutex(const char* name);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Blocks until the lock is free; always answers true.
    bool Lock();
    void Unlock();
    const char* Name() const { return m_name; }

private:
    std::mutex m_mutex;
    char m_name[32];
};

// Holds a Mutex for the lifetime of the guard.
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexLock() { m_mutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& m_mutex;
};

class Thread;
// A thread's entry; it reads its data through Thread::Data. Its answer is the thread's exit code.
using ThreadEntry = int (*)(Thread*);

class Thread {
public:
    Thread();
    // Asks a still running thread to stop and waits for it.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs entry(this) on a new system thread and clears the stop flag. False, with the error code
    // kept (see ErrorCode), when the system cannot create the thread, without an entry (EINVAL) or
    // while the previous thread still runs (EBUSY); a finished previous thread is joined first.
    bool Start(ThreadEntry entry, void* data);
    // Waits without time-out for the thread to end; nothing when none was started or it was joined.
    void Join();

    // The stop flag, only ever touched under the "TermMutex".
    void RequestStop();
    bool StopRequested();

    // Set by Start, cleared by the thread itself when its entry returns.
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    void* Data() const { return m_data; }
    int32_t ErrorCode() const { return m_errorCode; }
    // The entry's answer once it has returned.
    int ExitCode() const { return m_exitCode.load(std::memory_order_acquire); }

private:
    static void Thread_Trampoline(Thread* self);

    std::thread m_handle;
    int32_t m_errorCode = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    void* m_data = nullptr;
    ThreadEntry m_entry = nullptr;
    std::atomic<int> m_exitCode{0};
    Mutex m_termMutex{"TermMutex"};
};

// Sleeps for at least `milliseconds` (nothing for 0 or less), resuming after signals.
void Platform_Sleep(int milliseconds);
