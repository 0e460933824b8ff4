// The engine's one allocator. Every block carries a 16-byte header (payload size, two tags, 0)
// directly before the pointer handed out, so the manager can recognise its own blocks, answer
// their size and keep an exact count of the bytes in use. Running out of memory ends the process,
// except in the Try calls, which a caller that can do without the block (a download into memory)
// uses instead.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryManager {
public:
    // A block of `size` payload bytes (zero-filled when `clear`); size 0 gives nullptr.
    static void* Alloc(size_t size, const char* file, int line, bool clear = false);
    // A block whose pointer is a multiple of `alignment` (a power of two); size 0 gives nullptr.
    static void* AllocAligned(size_t size, size_t alignment, const char* file, int line, bool clear = false);
    // Gives a block back; nullptr is ignored.
    static void Free(void* p);
    // Grows a block (never shrinks it); nullptr behaves as a cleared Alloc.
    static void* ReAlloc(void* p, size_t size, const char* file, int line);
    // Makes the block hold at least `size` bytes, keeping its contents; the bytes past them are
    // left uncleared. The C runtime grows the block in place when it can and remaps a large one
    // rather than copying it. Never shrinks; nullptr behaves as an uncleared Alloc.
    static void* Grow(void* p, size_t size, const char* file, int line);
    // Alloc and Grow that answer nullptr instead of ending the process when the C runtime has no
    // block of that size (or the size is beyond a block's bound); a block TryGrow cannot grow stays
    // as it was, holding its bytes.
    static void* TryAlloc(size_t size, const char* file, int line, bool clear = false);
    static void* TryGrow(void* p, size_t size, const char* file, int line);
    // Test hook: from now on the C runtime is taken to refuse any block larger than `bytes` (header
    // included), as one short of memory would; SIZE_MAX (the start) refuses none.
    static void SetRefusedAbove(size_t bytes);
    // ReAlloc of *pp, storing the result back.
    static void SetLength(void** pp, size_t size, const char* file, int line);
    // Payload size recorded in the header (for an aligned pointer: the bytes from it to the block's
    // end); 0 for nullptr and for a pointer that is not the manager's.
    static size_t GetSize(const void* p);
    // True when p carries the manager's header directly or through an aligned block.
    static bool IsOurs(const void* p);
    // Bytes currently handed out (sum of header sizes).
    static int64_t TotalUsed();
    // Prints the bytes-in-use counter on the debug console.
    static void PrintTotalUsed();
    // From now on the heap that blocks come from grows backed by huge pages where the system offers
    // them (Platform_Heap.h). Called as the game starts, so the many small blocks the libraries
    // take while the program starts stay in small pages. Nothing in sanitizer builds, whose
    // allocator is their own.
    static void UseHugePages();
    static void NextFrame();
    static void Checkpoint();
    // One large raw block from the C runtime (64 MiB, halving on failure, none below 1 MiB). Its first
    // 16 bytes are {0, 0, 0, size - 16}; it is not counted and goes back with free(), not Free.
    static void* AllocBigBlock();
};

// Allocation with the caller's source position.
#define MEM_ALLOC(size) MemoryManager::Alloc((size), __FILE__, __LINE__, false)
#define MEM_ALLOC_CLEAR(size) MemoryManager::Alloc((size), __FILE__, __LINE__, true)
#define MEM_REALLOC(p, size) MemoryManager::ReAlloc((p), (size), __FILE__, __LINE__)
#define MEM_GROW(p, size) MemoryManager::Grow((p), (size), __FILE__, __LINE__)
#define MEM_FREE(p) MemoryManager::Free(p)
#define MEM_TRY_ALLOC_CLEAR(size) MemoryManager::TryAlloc((size), __FILE__, __LINE__, true)
#define MEM_TRY_GROW(p, size) MemoryManager::TryGrow((p), (size), __FILE__, __LINE__)

// The deleter of a std::unique_ptr that owns a block of the manager.
struct MemFree {
    void operator()(void* block) const { MEM_FREE(block); }
};

// Copies a zero-terminated text into a new block of the manager; nullptr gives nullptr.
char* Mem_StrDup(const char* text, const char* file, int line);
#define MEM_STRDUP(text) Mem_StrDup((text), __FILE__, __LINE__)
