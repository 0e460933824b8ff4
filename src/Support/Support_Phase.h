// Where the main thread is in its work: the phase of the start sequence or of the frame it runs
// ("loading", "game start", "step", "draw", "physics step", ...). The start sequence and the frame
// loop set it as they go; it is read only when a request to end the runner is not answered in
// time, to say where the main thread was held (Corvantix_Signals.h). Setting it is one relaxed
// store of a pointer, cheap enough for every pass of a frame; reading it is safe from any thread
// and from a signal handler.
#pragma once

#include <atomic>

// The phase's name: a text that lives as long as the program (a literal).
extern std::atomic<const char*> g_SupportPhase;
static_assert(std::atomic<const char*>::is_always_lock_free, "the phase is read in a signal handler");

inline void Support_SetPhase(const char* phase)
{
    g_SupportPhase.store(phase, std::memory_order_relaxed);
}

inline const char* Support_Phase()
{
    return g_SupportPhase.load(std::memory_order_relaxed);
}

// A phase inside another for the scope's lifetime (the physics step inside the motion pass); the
// outer one is set again at its end.
class CPhaseScope {
public:
    explicit CPhaseScope(const char* phase) : m_outer(Support_Phase()) { Support_SetPhase(phase); }
    ~CPhaseScope() { Support_SetPhase(m_outer); }
    CPhaseScope(const CPhaseScope&) = delete;
    CPhaseScope& operator=(const CPhaseScope&) = delete;

private:
    const char* m_outer;
};
