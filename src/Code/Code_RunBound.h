// A bound on the time a run of script code may take, for code that must never hold the game for
// good (a debugger's watch). When the bound runs out before it is dropped, a timer thread makes
// the stop request (Code_Stop.h) as a signal's handler does: the machine ends its run at its next
// backward jump or call, compiled code and a long builtin at their next read of the request. The
// request is made only when none stands (an error's or a signal's is left as it is) and is
// withdrawn when the bound is dropped, so the game goes on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Platform/Platform_Thread.h"

class CCodeRunBound {
public:
    // Starts the timer; without a thread (the system refuses one) the run has no bound.
    explicit CCodeRunBound(std::chrono::milliseconds bound);
    // Drops the bound if Drop has not.
    ~CCodeRunBound();
    CCodeRunBound(const CCodeRunBound&) = delete;
    CCodeRunBound& operator=(const CCodeRunBound&) = delete;

    // Stops the timer and withdraws its request; true when the bound ran out (the code was asked
    // to stop). Once; a later call answers the same.
    bool Drop();
    // Whether the bound's time ran out before it was dropped, whether or not it could make its
    // request (it makes none while another stands).
    bool Expired();

private:
    static int TimerMain(Thread* thread);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_dropped = false;
    bool m_expired = false;  // under m_lock
    bool m_ranOut = false;   // under m_lock
    Thread m_timer;
};
