#include "Platform/MemoryManager.h"
#include "Platform/MemoryManagerTestSupport.h"
#include "Platform/Platform_NewHandler.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {

class MemoryManagerTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    int64_t Used() const { return MemoryManager::TotalUsed() - m_baseline; }

    // An aligned block whose pointer moved off its block's start (whether it moves depends on
    // where the C runtime put the block).
    static uint8_t* AllocMovedAligned(size_t size, size_t alignment)
    {
        std::vector<void*> unmoved;
        uint8_t* moved = nullptr;
        while (moved == nullptr && unmoved.size() < 64) {
            auto* p = static_cast<uint8_t*>(MemoryManager::AllocAligned(size, alignment, __FILE__, __LINE__));
            if (MemoryManager::GetSize(p) == size + alignment - 1)
                unmoved.push_back(p);
            else
                moved = p;
        }
        for (void* p : unmoved)
            MEM_FREE(p);
        return moved;
    }

    int64_t m_baseline = 0;
};

bool AllZero(const void* p, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

void WriteWord(void* at, uint32_t word)
{
    std::memcpy(at, &word, sizeof word);
}

TEST_F(MemoryManagerTest, SizeZeroGivesNoneAndCountsNothing)
{
    EXPECT_EQ(MemoryManager::Alloc(0, __FILE__, __LINE__, true), nullptr);
    EXPECT_EQ(MemoryManager::AllocAligned(0, 64, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(MemoryManager::ReAlloc(nullptr, 0, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(MemoryManager::GetSize(nullptr), 0u);
    EXPECT_FALSE(MemoryManager::IsOurs(nullptr));
    MemoryManager::Free(nullptr);
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, AllocRecordsSizeAlignsClearsAndCounts)
{
    for (size_t size : {1u, 15u, 16u, 17u, 5000u}) {
        SCOPED_TRACE(size);
        void* p = MEM_ALLOC_CLEAR(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_TRUE(MemoryManager::IsOurs(p));
        EXPECT_EQ(MemoryManager::GetSize(p), size);
        EXPECT_TRUE(AllZero(p, size));
        EXPECT_EQ(Used(), static_cast<int64_t>(size));
        MEM_FREE(p);
        EXPECT_EQ(Used(), 0);
    }
}

// The pages of [p, p + size) that are in memory.
size_t ResidentPages(const void* p, size_t size)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
    const size_t count = (reinterpret_cast<uintptr_t>(p) + size - first + page - 1) / page;
    std::vector<unsigned char> flags(count);
    if (mincore(reinterpret_cast<void*>(first), count * page, flags.data()) != 0)
        return count;
    size_t resident = 0;
    for (unsigned char flag : flags)
        resident += flag & 1;
    return resident;
}

// A large cleared block is not written whole when it is made (a 2 GB buffer would hold its
// creator for seconds, deaf to a stop request): its pages come zeroed and untouched, plain or
// aligned, and read as zero where they are used.
TEST_F(MemoryManagerTest, LargeClearedBlocksAreNotWrittenWhenMade)
{
    constexpr size_t kSize = size_t{256} << 20;
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (size_t alignment : {size_t{0}, size_t{4096}}) {
        SCOPED_TRACE(alignment);
        auto* p = static_cast<uint8_t*>(alignment == 0 ? MEM_ALLOC_CLEAR(kSize)
                                                       : MemoryManager::AllocAligned(kSize, alignment, __FILE__,
                                                                                     __LINE__, true));
        ASSERT_NE(p, nullptr);
        EXPECT_LT(ResidentPages(p, kSize), kSize / page / 8);
        for (size_t at : {size_t{0}, kSize / 3, kSize - 1})
            EXPECT_EQ(p[at], 0) << at;
        MEM_FREE(p);
    }
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, ReAllocNeverShrinks)
{
    void* p = MEM_ALLOC(100);
    EXPECT_EQ(MEM_REALLOC(p, 40), p);
    EXPECT_EQ(MEM_REALLOC(p, 0), p);
    EXPECT_EQ(MemoryManager::GetSize(p), 100u);
    EXPECT_EQ(Used(), 100);
    MEM_FREE(p);
}

TEST_F(MemoryManagerTest, ReAllocGrowsKeepingBytesAndZeroingTheTail)
{
    auto* p = static_cast<uint8_t*>(MEM_ALLOC(8));
    std::memset(p, 0xAB, 8);
    void* grown = p;
    MemoryManager::SetLength(&grown, 64, __FILE__, __LINE__);
    auto* q = static_cast<uint8_t*>(grown);
    ASSERT_NE(q, p);
    EXPECT_EQ(MemoryManager::GetSize(q), 64u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q[i], 0xAB) << i;
    EXPECT_TRUE(AllZero(q + 8, 56));
    EXPECT_EQ(Used(), 64);
    MEM_FREE(q);

    // From nothing: a cleared block.
    void* fresh = MEM_REALLOC(nullptr, 32);
    EXPECT_TRUE(AllZero(fresh, 32));
    EXPECT_EQ(Used(), 32);
    MEM_FREE(fresh);
    EXPECT_EQ(Used(), 0);
}

// Growing keeps every byte the block held, records and counts the new size, and never shrinks, for
// blocks moved by hand and blocks large enough to be remapped by the C runtime alike.
TEST_F(MemoryManagerTest, GrowKeepsTheBytesAndCountsTheNewSize)
{
    struct Case {
        size_t from, to;
    };
    const Case cases[] = {{8, 64}, {5000, 9000}, {200000, 500000}, {300000, 300001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto* p = static_cast<uint8_t*>(MEM_ALLOC(c.from));
        for (size_t i = 0; i < c.from; ++i)
            p[i] = static_cast<uint8_t>(i * 7 + 1);
        EXPECT_EQ(MEM_GROW(p, c.from), p);
        EXPECT_EQ(MEM_GROW(p, 1), p);
        auto* q = static_cast<uint8_t*>(MEM_GROW(p, c.to));
        EXPECT_TRUE(MemoryManager::IsOurs(q));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 16, 0u);
        EXPECT_EQ(MemoryManager::GetSize(q), c.to);
        EXPECT_EQ(Used(), static_cast<int64_t>(c.to));
        size_t differing = 0;
        for (size_t i = 0; i < c.from; ++i)
            differing += q[i] != static_cast<uint8_t>(i * 7 + 1) ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        std::memset(q + c.from, 0xEE, c.to - c.from);  // the new room is the block's to use
        MEM_FREE(q);
        EXPECT_EQ(Used(), 0);
    }

    // From nothing: a block of that size.
    void* fresh = MEM_GROW(nullptr, 48);
    EXPECT_EQ(MemoryManager::GetSize(fresh), 48u);
    EXPECT_EQ(Used(), 48);
    MEM_FREE(fresh);
    EXPECT_EQ(MEM_GROW(nullptr, 0), nullptr);
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, GrowOfAMovedAlignedBlockKeepsItsAlignment)
{
    uint8_t* p = AllocMovedAligned(10, 1024);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 10);
    const size_t usable = MemoryManager::GetSize(p);
    auto* q = static_cast<uint8_t*>(MEM_GROW(p, usable + 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 1024, 0u);
    EXPECT_GE(MemoryManager::GetSize(q), usable + 1);
    EXPECT_EQ(q[0], 0x5A);
    EXPECT_EQ(q[9], 0x5A);
    MEM_FREE(q);
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, AlignedBlocksAreFoundAndCountedWithTheirPadding)
{
    for (size_t alignment : {1u, 16u, 64u, 256u, 4096u, 8192u}) {
        SCOPED_TRACE(alignment);
        const size_t size = 3000;
        auto* p = static_cast<uint8_t*>(MemoryManager::AllocAligned(size, alignment, __FILE__, __LINE__, true));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        EXPECT_TRUE(MemoryManager::IsOurs(p));
        EXPECT_GE(MemoryManager::GetSize(p), size);
        // The clear covers the bytes handed out, not the start of the underlying block.
        EXPECT_TRUE(AllZero(p, size));
        EXPECT_EQ(Used(), static_cast<int64_t>(size + alignment - 1));
        MEM_FREE(p);
        EXPECT_EQ(Used(), 0);
    }
}

TEST_F(MemoryManagerTest, StaleTagsInAlignedPaddingAreNotTakenForAHeader)
{
    uint8_t* p = AllocMovedAligned(100, 256);
    ASSERT_NE(p, nullptr);
    // Leftovers of an earlier block in the padding: its two tag words.
    WriteWord(p - 12, 0xDEADC0DE);
    WriteWord(p - 8, 0xBAADB00B);
    EXPECT_TRUE(MemoryManager::IsOurs(p));
    const int64_t before = Used();
    MEM_FREE(p);
    EXPECT_EQ(Used(), before - (100 + 255));
}

TEST_F(MemoryManagerTest, ReAllocOfAMovedAlignedBlockKeepsItsAlignment)
{
    uint8_t* p = AllocMovedAligned(10, 1024);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 10);
    const size_t usable = MemoryManager::GetSize(p);
    EXPECT_EQ(MEM_REALLOC(p, usable), p);
    auto* q = static_cast<uint8_t*>(MEM_REALLOC(p, usable + 1));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 1024, 0u);
    EXPECT_EQ(q[0], 0x5A);
    EXPECT_EQ(q[usable], 0);
    MEM_FREE(q);
    EXPECT_EQ(Used(), 0);
}

// A block of the manager stands in for the loaded game data image: readable memory that the
// manager did not hand out at the probed offsets.
TEST_F(MemoryManagerTest, PointersIntoOtherMemoryAreNotOursAndFreeLeavesThemAlone)
{
    struct Case {
        const char* what;
        uint32_t wordBefore;  // the word directly before the probed pointer
    };
    const Case cases[] = {
        {"zeroes", 0},
        {"flag with distance 0", 0x80000000u},
        {"flag with a distance pointing at no header", 0x80000010u},
        {"flag with a distance too far to search", 0x80000000u + 8192},
    };
    auto* image = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(256));
    const int64_t used = Used();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t* inside = image + 64;
        WriteWord(inside - 4, c.wordBefore);
        EXPECT_FALSE(MemoryManager::IsOurs(inside));
        EXPECT_EQ(MemoryManager::GetSize(inside), 0u);
        MEM_FREE(inside);  // under ASan, handing it to free() would be reported here
        EXPECT_EQ(Used(), used);
    }
    static const char literal[64] = "a text the program holds";
    EXPECT_FALSE(MemoryManager::IsOurs(literal + 32));
    MEM_FREE(const_cast<char*>(literal + 32));
    MEM_FREE(image);
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, CounterStaysExactAcrossThreads)
{
    auto churn = [](unsigned seed) {
        std::vector<void*> blocks;
        for (int round = 0; round < 2000; ++round) {
            seed = seed * 1103515245u + 12345u;
            const size_t size = 1 + (seed >> 16) % 700;
            blocks.push_back(
                seed & 1 ? MEM_ALLOC(size)
                         : MemoryManager::AllocAligned(size, size_t{1} << ((seed >> 8) % 8), __FILE__, __LINE__));
            if (round % 3 == 2) {
                MEM_FREE(blocks.front());
                blocks.erase(blocks.begin());
            }
        }
        for (void* p : blocks)
            MEM_FREE(p);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < 4; ++i)
        threads.emplace_back(churn, i + 1);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, StrDupCopiesIntoAManagedBlock)
{
    char* copy = MEM_STRDUP("hello");
    EXPECT_STREQ(copy, "hello");
    EXPECT_EQ(MemoryManager::GetSize(copy), 6u);
    EXPECT_EQ(MEM_STRDUP(nullptr), nullptr);
    MEM_FREE(copy);
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, BigBlockCarriesItsSizeAndIsNotCounted)
{
    auto* block = static_cast<uint8_t*>(MemoryManager::AllocBigBlock());
    ASSERT_NE(block, nullptr);
    uint32_t words[4];
    std::memcpy(words, block, sizeof words);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], 0u);
    EXPECT_EQ(words[3], 0x4000000u - 16);
    EXPECT_EQ(Used(), 0);
    std::free(block);
}

// The Try calls answer none where the system refuses the block, leaving a block they could not grow
// as it was (its bytes, its size, still the manager's) and the count unchanged; a block the system
// gives they take as Alloc and Grow do. Small blocks are moved by hand, large ones grown by the C
// runtime: both ways are refused alike.
TEST_F(MemoryManagerTest, TryCallsAnswerNoneWhereTheSystemHasNoMemory)
{
    constexpr size_t kBound = 1 << 20;
    const CMemoryRefusal refusal(kBound);
    void* fits = MemoryManager::TryAlloc(kBound - 16, __FILE__, __LINE__, true);
    ASSERT_NE(fits, nullptr);
    EXPECT_TRUE(AllZero(fits, kBound - 16));
    EXPECT_EQ(MemoryManager::TryAlloc(kBound - 15, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(Used(), static_cast<int64_t>(kBound - 16));
    MEM_FREE(fits);

    for (const size_t from : {size_t{100}, size_t{300000}}) {
        SCOPED_TRACE(from);
        auto* p = static_cast<uint8_t*>(MEM_ALLOC(from));
        std::memset(p, 0x3C, from);
        EXPECT_EQ(MEM_TRY_GROW(p, kBound - 15), nullptr);
        EXPECT_TRUE(MemoryManager::IsOurs(p));
        EXPECT_EQ(MemoryManager::GetSize(p), from);
        EXPECT_EQ(Used(), static_cast<int64_t>(from));
        EXPECT_EQ(p[0], 0x3C);
        EXPECT_EQ(p[from - 1], 0x3C);
        auto* q = static_cast<uint8_t*>(MEM_TRY_GROW(p, kBound - 16));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(MemoryManager::GetSize(q), kBound - 16);
        EXPECT_EQ(q[from - 1], 0x3C);
        EXPECT_EQ(Used(), static_cast<int64_t>(kBound - 16));
        MEM_FREE(q);
    }
    EXPECT_EQ(MEM_TRY_GROW(nullptr, kBound), nullptr);
    EXPECT_EQ(Used(), 0);
}

TEST_F(MemoryManagerTest, TryGrowPastTheSizeWordAnswersNone)
{
    auto* p = static_cast<uint8_t*>(MEM_ALLOC(300000));
    EXPECT_EQ(MEM_TRY_GROW(p, size_t{0x80000000u}), nullptr);
    EXPECT_EQ(MemoryManager::GetSize(p), 300000u);
    EXPECT_EQ(MemoryManager::TryAlloc(size_t{0x80000000u}, __FILE__, __LINE__), nullptr);
    MEM_FREE(p);
    EXPECT_EQ(Used(), 0);
}

TEST(MemoryManagerDeathTest, FailuresStopTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Sizes beyond the 31-bit size word are out-of-memory failures, never truncated blocks.
    EXPECT_EXIT(MEM_ALLOC(size_t{0x80000000u}), testing::ExitedWithCode(255), "Out of Memory!");
    EXPECT_EXIT(MemoryManager::AllocAligned(0x7FFFFFF0u, 64, __FILE__, __LINE__), testing::ExitedWithCode(255),
                "Out of Memory!");
    EXPECT_DEATH(MemoryManager::AllocAligned(16, 24, __FILE__, __LINE__), "alignment 24 is not a power of two");
    EXPECT_DEATH(MemoryManager::AllocAligned(16, 0, __FILE__, __LINE__), "alignment 0 is not a power of two");

    static char notOurs[32];
    EXPECT_DEATH(MEM_REALLOC(notOurs + 16, 64), "is not a block of the memory manager");
    EXPECT_DEATH(MEM_GROW(notOurs + 16, 64), "Grow: a pointer that is not a block of the memory manager");
    EXPECT_EXIT(MEM_GROW(MEM_ALLOC(300000), size_t{0x80000000u}), testing::ExitedWithCode(255), "Out of Memory!");
    // A refusal of the system ends the process in the calls that are not Try calls.
    EXPECT_EXIT((MemoryManager::SetRefusedAbove(4096), MEM_ALLOC(8192)), testing::ExitedWithCode(255),
                "Out of Memory!");
    EXPECT_EXIT((MemoryManager::SetRefusedAbove(400000), MEM_GROW(MEM_ALLOC(300000), 500000)),
                testing::ExitedWithCode(255), "Out of Memory!");
}

TEST(MemoryManagerNewHandler, InstalledBeforeMain)
{
    EXPECT_EQ(std::get_new_handler(), &OutOfMemoryHandler);
}

}  // namespace
