/*
 * Runs a timer thread that sleeps until the deadline or the drop, whichever comes first.
 */
#include "Code/Code_RunBound.h"

#include "Code/Code_Stop.h"

CCodeRunBound::CCodeRunBound(std::chrono::milliseconds bound) : m_deadline(std::chrono::steady_clock::now() + bound)
{
    m_timer.Start(TimerMain, this);
}

CCodeRunBound::~CCodeRunBound()
{
    Drop();
}

int CCodeRunBound::TimerMain(Thread* thread)
{
    auto* bound = static_cast<CCodeRunBound*>(thread->Data());
    std::unique_lock<std::mutex> hold(bound->m_lock);
    // With a predicate the wait answers `m_dropped` at the deadline, so a drop that got the lock
    // first wins, and a spurious wake just waits on.
    if (!bound->m_wake.wait_until(hold, bound->m_deadline, [bound] { return bound->m_dropped; })) {
        bound->m_expired = true;
        bound->m_ranOut = Code_RequestStopIfNone(CODE_STOP_BOUND);
    }
    return 0;
}

bool CCodeRunBound::Expired()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_expired;
}

bool CCodeRunBound::Drop()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_dropped)
            return m_ranOut;
        m_dropped = true;
    }
    // The lock is already released here: the timer needs it to wake, and joining while holding it
    // would deadlock.
    m_wake.notify_all();
    m_timer.Join();
    // The timer has ended: what it did is settled.
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_ranOut)
        Code_ClearStopOf(CODE_STOP_BOUND);
    return m_ranOut;
}
