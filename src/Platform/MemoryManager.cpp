#include "Platform/MemoryManager.h"

#include "Platform/Platform_Console.h"
#include "Platform/Platform_Heap.h"
#include "Platform/Platform_NewHandler.h"
#include "Platform/Platform_Sanitizers.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 16;
constexpr uint32_t kTagA = 0xDEADC0DE;
constexpr uint32_t kTagB = 0xBAADB00B;
constexpr uint32_t kDistanceFlag = 0x80000000u;
constexpr uint32_t kMaxDistance = 8192;         // an aligned pointer is always closer than this
constexpr size_t kMaxAlignment = kMaxDistance;  // larger alignments could not be found again
constexpr size_t kMaxBlockSize = 0x7FFFFFFF;    // sizes live in 31 bits of the header
constexpr size_t kBigBlockFirstSize = 0x4000000;
constexpr size_t kBigBlockMinSize = 0x100000;
constexpr size_t kRemappedBlockSize = 0x20000;  // the C runtime maps blocks this large by default

static_assert(alignof(std::max_align_t) >= kHeaderSize, "payloads must stay 16-byte aligned");

std::atomic<int64_t> s_bytesInUse{0};
std::atomic<size_t> s_bigBlockSize{kBigBlockFirstSize};
std::atomic<bool> s_foreignFreeReported{false};
// Blocks (payload and header) above this many bytes are taken as refused by the C runtime (a hook
// for tests of what runs out of memory).
std::atomic<size_t> s_refusedAbove{SIZE_MAX};

// Once UseHugePages is called, the heap is backed by huge pages up to here (Platform_Heap.h): a
// block ending past it may lie in heap grown since.
std::atomic<uintptr_t> s_hugeHeapEnd{UINTPTR_MAX};

// The header words are read and written bytewise: probed pointers need not be aligned.
uint32_t ReadWord(const uint8_t* at)
{
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void WriteWord(uint8_t* at, uint32_t word)
{
    std::memcpy(at, &word, sizeof word);
}

void WriteHeader(uint8_t* start, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3)
{
    WriteWord(start, w0);
    WriteWord(start + 4, w1);
    WriteWord(start + 8, w2);
    WriteWord(start + 12, w3);
}

// A header is the full signature {size, tag, tag, 0}. Requiring the zero word means stale tags
// left in the padding of an aligned block can never be taken for its header.
bool IsHeaderAt(const uint8_t* start)
{
    return ReadWord(start + 4) == kTagA && ReadWord(start + 8) == kTagB && ReadWord(start + 12) == 0;
}

struct BlockInfo {
    uint8_t* start;     // what the C runtime handed out
    uint32_t recorded;  // the size word of the header
    uint32_t distance;  // from the block's payload to the pointer handed out (0 unless aligned)
};

// Finds the block that `p` was handed out from. Probes at most the 16 bytes before `p` and, for an
// aligned pointer, the 16 bytes of the header it names.
bool LocateBlock(const void* p, BlockInfo& info)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    if (address < kHeaderSize)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(p);
    if (IsHeaderAt(bytes - kHeaderSize)) {
        info = {const_cast<uint8_t*>(bytes - kHeaderSize), ReadWord(bytes - kHeaderSize) & ~kDistanceFlag, 0};
        return true;
    }
    const uint32_t word = ReadWord(bytes - 4);
    if ((word & kDistanceFlag) == 0)
        return false;
    const uint32_t distance = word & ~kDistanceFlag;
    if (distance == 0 || distance >= kMaxDistance || address < distance + kHeaderSize)
        return false;
    const uint8_t* start = bytes - distance - kHeaderSize;
    if (!IsHeaderAt(start))
        return false;
    const uint32_t recorded = ReadWord(start) & ~kDistanceFlag;
    if (distance >= recorded)
        return false;
    info = {const_cast<uint8_t*>(start), recorded, distance};
    return true;
}

[[noreturn]] void FatalProgrammingError(const char* format, ...) __attribute__((format(printf, 1, 2)));

void FatalProgrammingError(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fflush(stderr);
    std::abort();
}

const char* FileName(const char* file)
{
    return file != nullptr ? file : "?";
}

// A request the 31-bit size word cannot hold is an out-of-memory failure, never a truncated block.
[[noreturn]] void FailTooLarge(size_t size, const char* file, int line)
{
    std::fprintf(stderr, "MemoryManager: request of %zu bytes from %s:%d is too large\n", size, FileName(file), line);
    OutOfMemoryHandler();
}

// A block from the C runtime that ends past the marked heap may lie in heap grown since, which is
// then marked for huge pages too.
void NoteHeapBlock(const void* raw, size_t total)
{
    if (reinterpret_cast<uintptr_t>(raw) + total > s_hugeHeapEnd.load(std::memory_order_relaxed)) [[unlikely]]
        s_hugeHeapEnd.store(Platform_AdviseHeap(), std::memory_order_relaxed);
}

bool Refused(size_t total)
{
    return total > s_refusedAbove.load(std::memory_order_relaxed);
}

// Takes `total` bytes from the C runtime, zeroed when `clear`; nullptr when it has none. Zeroed
// blocks come from calloc, which hands a large block out as untouched zero pages instead of writing
// it whole: a 2 GB buffer costs nothing until it is used, and no single write of its size holds up
// a stop request.
uint8_t* TryTakeRaw(size_t total, bool clear)
{
    void* raw = Refused(total) ? nullptr : clear ? std::calloc(1, total) : std::malloc(total);
    if (raw != nullptr)
        NoteHeapBlock(raw, total);
    return static_cast<uint8_t*>(raw);
}

// The same, never returning none.
uint8_t* TakeRaw(size_t total, bool clear)
{
    uint8_t* raw = TryTakeRaw(total, clear);
    if (raw == nullptr)
        OutOfMemoryHandler();
    return raw;
}

// The bytes usable from a pointer handed out to the end of its block.
size_t UsableSize(const BlockInfo& info)
{
    return info.recorded - info.distance;
}

// The largest alignment the pointer satisfies, within what AllocAligned accepts.
size_t AlignmentOf(const void* p)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    const size_t lowest = address & (~address + 1);
    return lowest < kMaxAlignment ? lowest : kMaxAlignment;
}

void Release(const BlockInfo& info)
{
    s_bytesInUse.fetch_sub(info.recorded, std::memory_order_relaxed);
    WriteWord(info.start + 4, 0);  // a stale copy of this header must not look alive
    std::free(info.start);
}

// The block a grown pointer names; a pointer that is not a block of the manager is a programming
// error.
BlockInfo LocateGrownBlock(const void* p, const char* function, const char* file, int line)
{
    BlockInfo info;
    if (!LocateBlock(p, info))
        FatalProgrammingError("MemoryManager::%s: a pointer that is not a block of the memory manager (%s:%d)\n",
                              function, FileName(file), line);
    return info;
}

// AllocAligned; when `fallible`, nullptr where the C runtime has no block or the size is too large.
void* AlignedBlock(size_t size, size_t alignment, const char* file, int line, bool clear, bool fallible)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment > kMaxAlignment)
        FatalProgrammingError(
            "MemoryManager::AllocAligned: alignment %zu is not a power of two from 1 to %zu (%s:%d)\n", alignment,
            kMaxAlignment, FileName(file), line);
    if (size == 0)
        return nullptr;
    if (size > kMaxBlockSize - (alignment - 1)) {
        if (fallible)
            return nullptr;
        FailTooLarge(size, file, line);
    }
    const size_t padded = size + alignment - 1;
    uint8_t* start = fallible ? TryTakeRaw(padded + kHeaderSize, clear) : TakeRaw(padded + kHeaderSize, clear);
    if (start == nullptr)
        return nullptr;
    WriteHeader(start, static_cast<uint32_t>(padded), kTagA, kTagB, 0);
    s_bytesInUse.fetch_add(static_cast<int64_t>(padded), std::memory_order_relaxed);

    uint8_t* payload = start + kHeaderSize;
    const uintptr_t base = reinterpret_cast<uintptr_t>(payload);
    const uintptr_t alignedAddress = (base + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
    uint8_t* aligned = payload + (alignedAddress - base);
    if (aligned != payload)
        WriteWord(aligned - 4, kDistanceFlag + static_cast<uint32_t>(aligned - payload));
    return aligned;
}

// A block of `size` bytes (0 < size); nullptr when the C runtime has none or the size is too large.
uint8_t* TryAllocBlock(size_t size, bool clear)
{
    uint8_t* start = size <= kMaxBlockSize ? TryTakeRaw(size + kHeaderSize, clear) : nullptr;
    if (start == nullptr)
        return nullptr;
    WriteHeader(start, static_cast<uint32_t>(size), kTagA, kTagB, 0);
    s_bytesInUse.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    return start + kHeaderSize;
}

// A new block of `size` bytes holding the old one's bytes (the rest uncleared); the old block is
// given back. An aligned block keeps (at least) its alignment. When `fallible`, nullptr (the old
// block kept) when there is no memory for it; otherwise that ends the process.
uint8_t* MoveToNewBlock(void* p, const BlockInfo& info, size_t size, const char* file, int line, bool fallible)
{
    uint8_t* grown = nullptr;
    if (fallible && info.distance == 0)
        grown = TryAllocBlock(size, false);
    else if (fallible)
        grown = static_cast<uint8_t*>(AlignedBlock(size, AlignmentOf(p), file, line, false, true));
    else
        grown = static_cast<uint8_t*>(info.distance == 0
                                          ? MemoryManager::Alloc(size, file, line, false)
                                          : MemoryManager::AllocAligned(size, AlignmentOf(p), file, line, false));
    if (grown == nullptr)
        return nullptr;
    std::memcpy(grown, p, UsableSize(info));
    Release(info);
    return grown;
}

// Grow and TryGrow: when `fallible`, nullptr with the block left as it was where memory runs out.
void* GrowBlock(void* p, size_t size, const char* file, int line, bool fallible)
{
    if (p == nullptr)
        return fallible ? MemoryManager::TryAlloc(size, file, line, false)
                        : MemoryManager::Alloc(size, file, line, false);
    const BlockInfo info = LocateGrownBlock(p, fallible ? "TryGrow" : "Grow", file, line);
    const size_t oldSize = UsableSize(info);
    if (size <= oldSize)
        return p;
    // A small block is best moved by hand: the C runtime's realloc rarely finds room beside it and
    // costs more than a new block and a copy. A large one it grows in place where the heap has room
    // after it, or remaps when it is mapped pages.
    if (info.distance != 0 || oldSize < kRemappedBlockSize)
        return MoveToNewBlock(p, info, size, file, line, fallible);
    if (size > kMaxBlockSize) {
        if (fallible)
            return nullptr;
        FailTooLarge(size, file, line);
    }
    // Where the block moves, the place it leaves must not look alive; a failed realloc leaves the
    // block where it was, which is alive again.
    WriteWord(info.start + 4, 0);
    auto* start = Refused(size + kHeaderSize) ? nullptr
                                              : static_cast<uint8_t*>(std::realloc(info.start, size + kHeaderSize));
    if (start == nullptr) {
        WriteWord(info.start + 4, kTagA);
        if (fallible)
            return nullptr;
        OutOfMemoryHandler();
    }
    NoteHeapBlock(start, size + kHeaderSize);
    WriteHeader(start, static_cast<uint32_t>(size), kTagA, kTagB, 0);
    s_bytesInUse.fetch_add(static_cast<int64_t>(size) - static_cast<int64_t>(info.recorded),
                           std::memory_order_relaxed);
    return start + kHeaderSize;
}

}  // namespace

void* MemoryManager::Alloc(size_t size, const char* file, int line, bool clear)
{
    if (size == 0)
        return nullptr;
    if (size > kMaxBlockSize)
        FailTooLarge(size, file, line);
    uint8_t* block = TryAllocBlock(size, clear);
    if (block == nullptr)
        OutOfMemoryHandler();
    return block;
}

void* MemoryManager::TryAlloc(size_t size, const char*, int, bool clear)
{
    return size == 0 ? nullptr : TryAllocBlock(size, clear);
}

void* MemoryManager::AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear)
{
    return AlignedBlock(size, alignment, file, line, clear, false);
}

void MemoryManager::Free(void* p)
{
    if (p == nullptr)
        return;
    BlockInfo info;
    if (LocateBlock(p, info)) {
        Release(info);
        return;
    }
    // Not ours: it may point into the game data image or a literal, so the C runtime must not see it.
    if (!s_foreignFreeReported.exchange(true))
        Platform_ConsolePrint("MemoryManager::Free: a pointer that is not a block of the memory manager is left alone\n");
}

void* MemoryManager::Grow(void* p, size_t size, const char* file, int line)
{
    return GrowBlock(p, size, file, line, false);
}

void* MemoryManager::TryGrow(void* p, size_t size, const char* file, int line)
{
    return GrowBlock(p, size, file, line, true);
}

void MemoryManager::SetRefusedAbove(size_t bytes)
{
    s_refusedAbove.store(bytes, std::memory_order_relaxed);
}

void* MemoryManager::ReAlloc(void* p, size_t size, const char* file, int line)
{
    if (p == nullptr)
        return size == 0 ? nullptr : Alloc(size, file, line, true);
    const BlockInfo info = LocateGrownBlock(p, "ReAlloc", file, line);
    const size_t oldSize = UsableSize(info);
    if (size <= oldSize)
        return p;  // blocks never shrink
    uint8_t* grown = MoveToNewBlock(p, info, size, file, line, false);
    std::memset(grown + oldSize, 0, size - oldSize);
    return grown;
}

void MemoryManager::SetLength(void** pp, size_t size, const char* file, int line)
{
    if (pp == nullptr)
        FatalProgrammingError("MemoryManager::SetLength: no pointer to resize (%s:%d)\n", FileName(file), line);
    *pp = ReAlloc(*pp, size, file, line);
}

size_t MemoryManager::GetSize(const void* p)
{
    BlockInfo info;
    return LocateBlock(p, info) ? UsableSize(info) : 0;
}

bool MemoryManager::IsOurs(const void* p)
{
    BlockInfo info;
    return LocateBlock(p, info);
}

int64_t MemoryManager::TotalUsed()
{
    return s_bytesInUse.load(std::memory_order_relaxed);
}

void MemoryManager::PrintTotalUsed()
{
    const int64_t total = TotalUsed();
    Platform_ConsolePrint("Total memory used = %lld bytes\n", static_cast<long long>(total));
}

void MemoryManager::UseHugePages()
{
    if (!PLATFORM_SANITIZED_ALLOCATOR)
        s_hugeHeapEnd.store(Platform_AdviseHeap(), std::memory_order_relaxed);
}

void MemoryManager::NextFrame() {}

void MemoryManager::Checkpoint() {}

void* MemoryManager::AllocBigBlock()
{
    for (size_t size = s_bigBlockSize.load(std::memory_order_relaxed); size >= kBigBlockMinSize; size /= 2) {
        auto* block = static_cast<uint8_t*>(std::malloc(size));
        if (block != nullptr) {
            s_bigBlockSize.store(size, std::memory_order_relaxed);
            WriteHeader(block, 0, 0, 0, static_cast<uint32_t>(size - kHeaderSize));
            return block;
        }
    }
    return nullptr;
}

char* Mem_StrDup(const char* text, const char* file, int line)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemoryManager::Alloc(length, file, line, false));
    std::memcpy(copy, text, length);
    return copy;
}
