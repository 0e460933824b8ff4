/*
 * Wraps std::thread and std::mutex so that a failed start is reported as an error code rather than
 * an exception. Start resets the stop flag and the results, then launches the trampoline, which
 * runs the entry and publishes its outcome. Stopping is cooperative: RequestStop only raises a
 * flag that the entry has to poll through StopRequested, so the destructor waits as long as the
 * entry takes to return.
 */
#include "Platform/Platform_Thread.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

Mutex::Mutex(const char* name)
{
    std::snprintf(m_name, sizeof m_name, "%s", name != nullptr ? name : "");
}

Mutex::~Mutex() = default;

bool Mutex::Lock()
{
    m_mutex.lock();
    return true;
}

void Mutex::Unlock()
{
    m_mutex.unlock();
}

Thread::Thread() = default;

Thread::~Thread()
{
    if (m_handle.joinable()) {
        RequestStop();
        Join();
    }
}

void Thread::Thread_Trampoline(Thread* self)
{
    // The exit code is stored first, so a caller that sees IsRunning turn false also reads the
    // final code.
    self->m_exitCode.store(self->m_entry(self), std::memory_order_release);
    self->m_running.store(false, std::memory_order_release);
}

bool Thread::Start(ThreadEntry entry, void* data)
{
    if (entry == nullptr) {
        m_errorCode = EINVAL;
        return false;
    }
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // would terminate the process.
    if (m_handle.joinable()) {
        if (IsRunning()) {
            m_errorCode = EBUSY;
            return false;
        }
        Join();
    }
    {
        MutexLock lock(m_termMutex);
        m_stop.store(false, std::memory_order_relaxed);
    }
    m_data = data;
    m_entry = entry;
    m_errorCode = 0;
    m_exitCode.store(0, std::memory_order_relaxed);
    // Set before the launch: set afterwards, it could overwrite the false of an entry that had
    // already returned.
    m_running.store(true, std::memory_order_release);
    try {
        m_handle = std::thread(&Thread::Thread_Trampoline, this);
    } catch (const std::system_error& error) {
        m_errorCode = error.code().value();
        m_running.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void Thread::Join()
{
    // A thread cannot wait for itself.
    if (m_handle.joinable() && m_handle.get_id() != std::this_thread::get_id())
        m_handle.join();
}

void Thread::RequestStop()
{
    MutexLock lock(m_termMutex);
    m_stop.store(true, std::memory_order_relaxed);
}

bool Thread::StopRequested()
{
    MutexLock lock(m_termMutex);
    return m_stop.load(std::memory_order_relaxed);
}

void Platform_Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep writes back the unslept rest, so a signal
    // does not restart the full wait.
    timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}
