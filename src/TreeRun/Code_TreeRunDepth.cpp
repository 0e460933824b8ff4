// The stack guard of the tree interpreter. Statements, expressions and script calls nest on the
// native stack, so a deep tree or a runaway script recursion is stopped while a safe amount of
// stack is still left, whatever each step's frames take in this build.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "TreeRun/Code_TreeRun.h"

namespace {

// Kept free below the deepest step: a builtin called from there, error reporting, and the
// frames that sanitizers add.
constexpr size_t kReserve = 512 * 1024;
// The stack a run may use when the thread's own extent cannot be found out.
constexpr size_t kFallbackBudget = 1024 * 1024;

// The lowest frame address a step may have on this thread; `here` is a frame address of it.
uintptr_t ComputeFloor(uintptr_t here)
{
#if defined(__linux__)
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void* base = nullptr;
        size_t size = 0;
        const bool known = pthread_attr_getstack(&attr, &base, &size) == 0;
        pthread_attr_destroy(&attr);
        const auto low = reinterpret_cast<uintptr_t>(base);
        const size_t reserve = std::min(kReserve, size / 4);
        if (known && here > low + reserve && here - low <= size)
            return low + reserve;
    }
#endif
    return here > kFallbackBudget ? here - kFallbackBudget : 0;
}

}  // namespace

bool Code_TreeStackLeft()
{
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    static thread_local const uintptr_t floor = ComputeFloor(here);
    return here > floor;
}
