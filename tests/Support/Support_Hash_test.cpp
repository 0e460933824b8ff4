#include "Support/Support_Hash.h"
#include "Support/Support_LinkedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

class HashTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    int64_t Used() const { return MemoryManager::TotalUsed() - m_baseline; }

    // The values of a full walk, in walk order.
    static std::vector<int> Walk(const CHash<int>& table)
    {
        std::vector<int> seen;
        CHashIterator<int> walk;
        for (int* value = walk.Begin(&table); value != nullptr; value = walk.Next())
            seen.push_back(*value);
        return seen;
    }

    int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    int64_t m_baseline = 0;
};

struct CCounted {
    explicit CCounted(int* deaths) : m_deaths(deaths) {}
    ~CCounted() { ++*m_deaths; }
    int* m_deaths;
};

TEST_F(HashTest, BucketCountsRoundUpToAPowerOfTwo)
{
    const struct {
        int32_t requested;
        int32_t buckets;
    } cases[] = {
        {0, 1}, {-5, 1}, {1, 1}, {2, 2}, {3, 4}, {16, 16}, {17, 32}, {4096, 4096}, {INT32_MAX, CHash<int>::kMaxBuckets},
    };
    for (const auto& c : cases) {
        CHash<int> table(c.requested);
        EXPECT_EQ(table.BucketCount(), c.buckets) << "requested " << c.requested;
        EXPECT_EQ(table.Mask(), c.buckets - 1);
    }
}

TEST_F(HashTest, ATableOfNoRequestedBucketsStillWorks)
{
    CHash<int> table(0);
    table.Insert(5, &values[5]);
    table.Insert(-3, &values[3]);  // negative keys pick a bucket too
    EXPECT_EQ(table.Find(5), &values[5]);
    EXPECT_EQ(table.Find(-3), &values[3]);
    EXPECT_EQ(table.Find(4), nullptr);
    EXPECT_EQ(Walk(table), (std::vector<int>{5, 3}));
    EXPECT_TRUE(table.Delete(5, HASH_RELEASE_NONE));
    EXPECT_EQ(table.Count(), 1);
}

TEST_F(HashTest, DuplicateKeysFindAndDeleteTheOlderFirst)
{
    CHash<int> table(16);
    table.Insert(7, &values[1]);
    table.Insert(7, &values[2]);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Find(7), &values[1]);
    EXPECT_TRUE(table.Delete(7, HASH_RELEASE_NONE));
    EXPECT_EQ(table.Find(7), &values[2]);
    EXPECT_TRUE(table.Delete(7, HASH_RELEASE_NONE));
    EXPECT_FALSE(table.Delete(7, HASH_RELEASE_NONE));
    EXPECT_EQ(table.Count(), 0);
}

TEST_F(HashTest, WalkOrderIsBucketOrderThenOldestFirst)
{
    CHash<int> table(4);
    table.Insert(3, &values[3]);  // bucket 3
    table.Insert(6, &values[6]);  // bucket 2
    table.Insert(1, &values[1]);  // bucket 1
    table.Insert(2, &values[2]);  // bucket 2, after 6
    table.Insert(5, &values[5]);  // bucket 1, after 1
    EXPECT_EQ(Walk(table), (std::vector<int>{1, 5, 6, 2, 3}));

    // Unlinking from the middle, the front and the back of a chain keeps the rest in order.
    CHash<int> chain(1);
    for (int i = 0; i < 5; ++i)
        chain.Insert(i, &values[i]);
    chain.Delete(2, HASH_RELEASE_NONE);
    chain.Delete(0, HASH_RELEASE_NONE);
    chain.Delete(4, HASH_RELEASE_NONE);
    EXPECT_EQ(Walk(chain), (std::vector<int>{1, 3}));
    chain.Insert(9, &values[7]);
    EXPECT_EQ(Walk(chain), (std::vector<int>{1, 3, 7}));
}

// A table made with a walk order walks as a plain table of that many buckets, from its first
// buckets on and after every change of its own count, up or down (never past the walk's count);
// lookups and deletes answer the same. Its chains hold keys of several walk buckets in order.
TEST_F(HashTest, ATableWithAWalkOrderWalksTheSameWhateverItsBuckets)
{
    CHash<int> plain(16);
    CHash<int> ordered(HashWalkOrder{16, 2});
    EXPECT_EQ(ordered.BucketCount(), 2);
    EXPECT_EQ(ordered.WalkBucketCount(), 16);
    // Keys of the same walk bucket and of neighbouring ones, out of order, with repeats.
    const int32_t keys[] = {37, 5, 21, -1, 14, 5, 32, 0, 47, 15, 16, 3};
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        plain.Insert(keys[i], &values[i % 8]);
        ordered.Insert(keys[i], &values[i % 8]);
    }
    EXPECT_EQ(Walk(ordered), Walk(plain));
    for (const int32_t buckets : {4, 1, 8, 64, 2}) {
        ordered.Rebucket(buckets);
        EXPECT_EQ(ordered.BucketCount(), std::min(buckets, 16)) << buckets;
        EXPECT_EQ(Walk(ordered), Walk(plain)) << buckets;
        EXPECT_EQ(ordered.Find(5), plain.Find(5)) << buckets;
    }
    EXPECT_TRUE(ordered.Delete(5, HASH_RELEASE_NONE));
    EXPECT_TRUE(plain.Delete(5, HASH_RELEASE_NONE));
    ordered.Insert(5, &values[7]);
    plain.Insert(5, &values[7]);
    EXPECT_EQ(Walk(ordered), Walk(plain));
    EXPECT_EQ(ordered.Find(5), plain.Find(5));
    EXPECT_EQ(ordered.Count(), plain.Count());
}

TEST_F(HashTest, TheCurrentNodeCanBeRemovedDuringAWalk)
{
    CHash<int> table(2);
    for (int i = 0; i < 8; ++i)
        table.Insert(i, &values[i]);
    // Remove the odd values while walking; the walk still visits everything once.
    std::vector<int> seen;
    CHashIterator<int> walk;
    for (int* value = walk.Begin(&table); value != nullptr; value = walk.Next()) {
        seen.push_back(*value);
        if (*value % 2 == 1) {
            EXPECT_TRUE(table.DeleteCurrent(walk, HASH_RELEASE_NONE));
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4, 6, 1, 3, 5, 7}));
    EXPECT_EQ(Walk(table), (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(table.Count(), 4);
    EXPECT_FALSE(table.DeleteCurrent(walk, HASH_RELEASE_NONE));  // the walk has ended
}

TEST_F(HashTest, ReleaseModesDecideWhatHappensToValues)
{
    int deaths = 0;
    {
        CHash<CCounted> owned(8, HASH_RELEASE_DELETE);
        for (int i = 0; i < 5; ++i)
            owned.Insert(i, new CCounted(&deaths));
        EXPECT_TRUE(owned.Delete(2, HASH_RELEASE_DELETE));
        EXPECT_EQ(deaths, 1);
        owned.Clear(HASH_RELEASE_DELETE);
        EXPECT_EQ(deaths, 5);
        EXPECT_EQ(owned.Count(), 0);
        EXPECT_EQ(owned.Find(0), nullptr);
        owned.Insert(1, new CCounted(&deaths));
    }  // the table's own release mode applies at destruction
    EXPECT_EQ(deaths, 6);

    {
        CHash<char> blocks(8);
        blocks.Insert(1, MEM_STRDUP("one"));
        blocks.Insert(2, MEM_STRDUP("two"));
        blocks.Clear(HASH_RELEASE_FREE);
    }
    EXPECT_EQ(Used(), 0);
}

TEST_F(HashTest, LinkedListKeepsOrderAndReleasesByMode)
{
    int deaths = 0;
    SLinkedList<CCounted> list;
    CCounted* items[3];
    for (auto*& item : items)
        list.Add(item = new CCounted(&deaths));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Remove(items[1], HASH_RELEASE_DELETE));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(list.Remove(items[1]));
    EXPECT_EQ(list.Head()->data, items[0]);
    EXPECT_EQ(list.Head()->next->data, items[2]);
    EXPECT_EQ(list.Tail()->prev->data, items[0]);
    EXPECT_TRUE(list.Remove(items[2], HASH_RELEASE_DELETE));
    EXPECT_EQ(list.Tail(), list.Head());
    list.Add(new CCounted(&deaths));
    list.Clear(HASH_RELEASE_DELETE);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Used(), 0);
}

}  // namespace
