#include "Support/Support_DSMapTable.h"

#include "Function/Function_DataInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <set>
#include <thread>
#include <vector>

namespace {

// The table only stores the pointers; distinct addresses stand in for maps.
CDS_Map* FakeMap(int n)
{
    static char storage[64];
    return reinterpret_cast<CDS_Map*>(&storage[n]);
}

}  // namespace

TEST(DsMapTable, ReservedEntriesAreNotHandedOutTwice)
{
    CDsMapTable table;
    EXPECT_EQ(table.NewIndex(), 0);
    EXPECT_EQ(table.NewIndex(), 1);  // 0 is reserved though still empty
    EXPECT_EQ(table.Get(0), nullptr);
    EXPECT_TRUE(table.Store(0, FakeMap(0)));
    EXPECT_TRUE(table.Store(1, FakeMap(1)));
    EXPECT_EQ(table.Get(0), FakeMap(0));
    EXPECT_EQ(table.Get(1), FakeMap(1));
    EXPECT_EQ(table.Count(), 2);
}

TEST(DsMapTable, FreedEntriesAreReusedLowestFirst)
{
    CDsMapTable table;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(table.Store(table.NewIndex(), FakeMap(i)));
    EXPECT_EQ(table.Release(2), FakeMap(2));
    EXPECT_EQ(table.Release(0), FakeMap(0));
    EXPECT_EQ(table.Get(2), nullptr);
    EXPECT_EQ(table.NewIndex(), 0);
    EXPECT_EQ(table.NewIndex(), 2);
    EXPECT_EQ(table.NewIndex(), 4);
    EXPECT_EQ(table.Count(), 5);
}

TEST(DsMapTable, StoreRefusesWhatWasNotReservedAndIdsOutsideTheTable)
{
    CDsMapTable table;
    const int32_t id = table.NewIndex();
    EXPECT_FALSE(table.Store(id, nullptr));
    EXPECT_FALSE(table.Store(-1, FakeMap(0)));
    EXPECT_FALSE(table.Store(1, FakeMap(0)));
    ASSERT_TRUE(table.Store(id, FakeMap(0)));
    EXPECT_FALSE(table.Store(id, FakeMap(1)));  // would lose the stored map
    EXPECT_EQ(table.Get(id), FakeMap(0));
    EXPECT_EQ(table.Get(-1), nullptr);
    EXPECT_EQ(table.Get(100), nullptr);
    EXPECT_EQ(table.Release(100), nullptr);
    EXPECT_EQ(table.Release(-5), nullptr);
}

TEST(DsMapTable, ReleasingAReservationFreesTheEntry)
{
    CDsMapTable table;
    const int32_t id = table.NewIndex();
    EXPECT_EQ(table.Release(id), nullptr);
    EXPECT_FALSE(table.Store(id, FakeMap(0)));
    EXPECT_EQ(table.NewIndex(), id);
}

TEST(DsMapTable, ThreadsReservingAtOnceGetDistinctIds)
{
    CDsMapTable table;
    // Some freed entries in the middle, so the threads race for reused slots too.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(table.Store(table.NewIndex(), FakeMap(i)));
    for (int i = 0; i < 40; i += 3)
        table.Release(i);

    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    std::vector<std::vector<int32_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&table, &ids, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int32_t id = table.NewIndex();
                ids[t].push_back(id);
                table.Store(id, FakeMap(t));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<int32_t> all;
    for (const auto& list : ids) {
        for (int32_t id : list) {
            EXPECT_GE(id, 0);
            EXPECT_TRUE(all.insert(id).second) << "id " << id << " handed out twice";
        }
    }
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
}

TEST(DsMapTable, GlobalFunctionsShareOneTable)
{
    const int32_t id = Ds_MapNewIndex();
    ASSERT_GE(id, 0);
    EXPECT_LT(id, Ds_MapCount());
    EXPECT_TRUE(Ds_MapStore(id, FakeMap(5)));
    EXPECT_EQ(Ds_MapTable().Get(id), FakeMap(5));
    EXPECT_EQ(Ds_MapGet(id), FakeMap(5));
    EXPECT_EQ(Ds_MapRelease(id), FakeMap(5));
    EXPECT_EQ(Ds_MapGet(id), nullptr);
}

// Ids freed in any order (twice, or never stored) come back lowest first, as a scan of the table
// for its first empty entry would give them.
TEST(DsMapTable, ReuseFollowsTheLowestEmptyEntryWhateverTheFreeingOrder)
{
    CDsMapTable table;
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(table.Store(table.NewIndex(), FakeMap(i)));
    for (const int32_t id : {17, 3, 29, 3, 8, 31, 0, 40})
        table.Release(id);
    const int32_t reserved = table.NewIndex();  // 0, then dropped unfilled
    EXPECT_EQ(reserved, 0);
    table.Release(reserved);
    table.Release(reserved);
    for (const int32_t expected : {0, 3, 8, 17, 29, 31, 32, 33}) {
        const int32_t id = table.NewIndex();
        EXPECT_EQ(id, expected);
        ASSERT_TRUE(table.Store(id, FakeMap(id % 64)));
    }
    EXPECT_EQ(table.Count(), 34);
}

// Destroying everything hands each held item over once, drops reservations and starts ids from 0.
TEST(DsMapTable, DestroyAllEmptiesTheTable)
{
    CDsMapTable table;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(table.Store(table.NewIndex(), FakeMap(i)));
    table.Release(1);
    table.NewIndex();  // entry 1 reserved, never filled
    std::vector<CDS_Map*> destroyed;
    table.DestroyAll([&](CDS_Map* map) {
        destroyed.push_back(map);
        // An item that destroys another through the table finds it gone or takes it itself.
        if (map == FakeMap(0)) {
            EXPECT_EQ(table.Release(3), FakeMap(3));
        }
    });
    EXPECT_EQ(destroyed, (std::vector<CDS_Map*>{FakeMap(0), FakeMap(2), FakeMap(4)}));
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Get(0), nullptr);
    EXPECT_EQ(table.NewIndex(), 0);
}

// Ids across many growth steps of the table answer their own items, the entries past the end and
// every entry after DestroyAll answer none.
TEST(DsMapTable, EveryIdKeepsItsItemAsTheTableGrows)
{
    CDsMapTable table;
    constexpr int kIds = 1000;
    for (int i = 0; i < kIds; ++i)
        ASSERT_TRUE(table.Store(table.NewIndex(), FakeMap(i % 64)));
    for (int i = 0; i < kIds; ++i)
        ASSERT_EQ(table.Get(i), FakeMap(i % 64)) << "id " << i;
    for (const int32_t outside : {kIds, kIds + 1, 4095, 1 << 20, INT32_MAX, INT32_MIN})
        EXPECT_EQ(table.Get(outside), nullptr) << "id " << outside;
    table.DestroyAll([](CDS_Map*) {});
    for (int i = 0; i < kIds; ++i)
        ASSERT_EQ(table.Get(i), nullptr) << "id " << i;
    EXPECT_EQ(table.NewIndex(), 0);
}

// Reading an id takes no lock: a reader keeps finding its item while other threads reserve,
// fill and release ids, growing the table under it.
TEST(DsMapTable, ReadersFindTheirItemWhileOtherThreadsGrowTheTable)
{
    CDsMapTable table;
    const int32_t id = table.NewIndex();
    ASSERT_TRUE(table.Store(id, FakeMap(7)));
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (table.Get(id) != FakeMap(7))
                wrong.fetch_add(1);
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&table, t] {
            for (int i = 0; i < 2000; ++i) {
                const int32_t made = table.NewIndex();
                table.Store(made, FakeMap(t));
                if (i % 3 == 0)
                    table.Release(made);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    done.store(true);
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(table.Get(id), FakeMap(7));
}
