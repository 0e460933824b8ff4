#include "Platform/Platform_Heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

constexpr uintptr_t kPageMask = 4095;
// The heap grows by at least this much at a time, so a 2 MiB span a block touches lies inside it
// when it is first touched (a span faulted in small pages stays in small pages).
constexpr int kTopPad = 32 * 1024 * 1024;
// A freed top is given back once it is this large, not at every large free: giving back and
// growing again would cost the huge pages of the part given back.
constexpr int kTrimThreshold = 64 * 1024 * 1024;
// Blocks this large are mapped apart and never lie in the heap.
constexpr int kMapThreshold = 4 * 1024 * 1024;

std::mutex s_mutex;
uintptr_t s_heapStart = 0;  // the heap's end at the first call: the start of the part marked
std::atomic<uintptr_t> s_markedEnd{0};

uintptr_t HeapEnd()
{
    return reinterpret_cast<uintptr_t>(sbrk(0)) & ~kPageMask;
}

// False where the system has no huge pages; a range partly given back meanwhile is still marked
// where it is mapped.
bool Mark(uintptr_t from, uintptr_t to)
{
#ifdef MADV_HUGEPAGE
    return to <= from || madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0 || errno != EINVAL;
#else
    return false;
#endif
}

}  // namespace

uintptr_t Platform_AdviseHeap()
{
    const uintptr_t end = HeapEnd();
    const uintptr_t marked = s_markedEnd.load(std::memory_order_acquire);
    if (end <= marked)  // nothing grown since, or no huge pages (UINTPTR_MAX)
        return marked;
    const std::lock_guard<std::mutex> lock(s_mutex);
    if (s_heapStart == 0) {
        s_heapStart = end;
        mallopt(M_TOP_PAD, kTopPad);
        mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
        mallopt(M_MMAP_THRESHOLD, kMapThreshold);
        s_markedEnd.store(end, std::memory_order_release);
        return end;
    }
    // The whole heap from the start, not only the new part: a part given back and grown again is
    // a new mapping, which has lost its mark.
    if (!Mark(s_heapStart, end)) {
        s_markedEnd.store(UINTPTR_MAX, std::memory_order_release);
        return UINTPTR_MAX;
    }
    s_markedEnd.store(end, std::memory_order_release);
    return end;
}
