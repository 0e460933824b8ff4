#include "Support/Support_DSMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/Support_CRC32.h"
#include "Support/Support_DSMapTable.h"
#include "Support/DSTestValue.h"

namespace {

class DSMapTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    // Every entry (and every text or array it held) is a block of the memory manager.
    void TearDown() override
    {
        map.Clear();
        small.Clear();
        EXPECT_EQ(MemoryManager::TotalUsed(), m_baseline);
    }

    static std::string Text(const ScriptValue* value) { return DescribeValue(value); }
    std::string ValueOf(const CDS_Map& in, const CTestValue& key) const
    {
        const CDS_MapEntry* entry = in.Find(key.Get());
        return entry != nullptr ? DescribeValue(&entry->value) : "absent";
    }
    // The keys as FindFirst / FindNext give them.
    static std::vector<std::string> KeysForward(const CDS_Map& in)
    {
        std::vector<std::string> keys;
        for (const ScriptValue* key = in.FindFirst(); key != nullptr; key = in.FindNext(key))
            keys.push_back(DescribeValue(key));
        return keys;
    }
    static std::vector<std::string> KeysBackward(const CDS_Map& in)
    {
        std::vector<std::string> keys;
        for (const ScriptValue* key = in.FindLast(); key != nullptr; key = in.FindPrevious(key))
            keys.push_back(DescribeValue(key));
        return keys;
    }

    CDS_Map map;        // 4096 buckets
    CDS_Map small{16};  // 16 buckets
    int64_t m_baseline = 0;
};

TEST_F(DSMapTest, AddKeepsTheFirstValueSetAndReplaceOverwrite)
{
    CTestValue a("a"), one(1.0), two("two"), three(3.0);
    EXPECT_TRUE(map.Add(a.Get(), one.Get()));
    EXPECT_FALSE(map.Add(a.Get(), two.Get()));
    EXPECT_EQ(map.Size(), 1);
    EXPECT_EQ(ValueOf(map, a), "r:1");

    CTestValue previous(-7.0);
    map.Set(a.Get(), two.Get(), previous.Ptr());
    EXPECT_EQ(Text(previous.Get()), "r:1");  // the value it had
    EXPECT_EQ(ValueOf(map, a), "s:two");

    CTestValue b("b");
    map.Set(b.Get(), three.Get(), previous.Ptr());
    EXPECT_EQ(Text(previous.Get()), "r:3");  // absent: the new value
    EXPECT_EQ(map.Size(), 2);

    EXPECT_TRUE(map.Replace(b.Get(), a.Get()));
    EXPECT_EQ(ValueOf(map, b), "s:a");
    CTestValue c("c");
    EXPECT_FALSE(map.Replace(c.Get(), one.Get()));
    EXPECT_EQ(ValueOf(map, c), "r:1");

    EXPECT_TRUE(map.Delete(b.Get()));
    EXPECT_FALSE(map.Delete(b.Get()));
    EXPECT_FALSE(map.Exists(b.Get()));
    EXPECT_TRUE(map.Exists(c.Get()));
    EXPECT_EQ(map.Size(), 2);
}

TEST_F(DSMapTest, KeysHashByCrc32WithoutTheFinalInversion)
{
    CTestValue abc("abc"), empty(""), zero(0.0);
    ScriptValue nullText = ScriptValue::String(nullptr);
    EXPECT_EQ(CDS_Map::KeyHash(abc.Get()), 0xCADBBE3Du);
    EXPECT_EQ(CDS_Map::KeyHash(empty.Get()), 0xFFFFFFFFu);
    EXPECT_EQ(CDS_Map::KeyHash(&nullText), 0xFFFFFFFFu);
    EXPECT_EQ(CDS_Map::KeyHash(zero.Get()), 0x9ADD2096u);  // over the 8 bytes of the double
}

TEST_F(DSMapTest, KeysAreTheSameOnlyWithTheSameKindAndBits)
{
    CTestValue one(1.0), nextAfterOne(1.0000000000000002), textOne("1"), v1("one"), v2("next"), v3("text");
    EXPECT_TRUE(map.Add(one.Get(), v1.Get()));
    EXPECT_TRUE(map.Add(nextAfterOne.Get(), v2.Get()));
    EXPECT_TRUE(map.Add(textOne.Get(), v3.Get()));
    EXPECT_EQ(map.Size(), 3);
    EXPECT_EQ(ValueOf(map, one), "s:one");
    EXPECT_EQ(ValueOf(map, nextAfterOne), "s:next");
    EXPECT_EQ(ValueOf(map, textOne), "s:text");
    CTestValue absent(2.0);
    EXPECT_EQ(map.Find(absent.Get()), nullptr);
}

TEST_F(DSMapTest, WalkingVisitsEveryKeyOnceInBucketOrder)
{
    std::vector<std::pair<uint32_t, std::string>> inserted;  // (bucket, key) in insertion order
    for (int i = 0; i < 300; ++i) {
        const std::string key = "key" + std::to_string(i * 7919);
        CTestValue k(key), v(static_cast<double>(i));
        ASSERT_TRUE(small.Add(k.Get(), v.Get()));
        inserted.emplace_back(CDS_Map::KeyHash(k.Get()) & 15u, "s:" + key);
    }
    // Ascending bucket, and insertion order (oldest first) within a bucket.
    std::stable_sort(inserted.begin(), inserted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> expected;
    for (const auto& item : inserted)
        expected.push_back(item.second);

    const std::vector<std::string> forward = KeysForward(small);
    EXPECT_EQ(forward, expected);
    std::vector<std::string> backward = KeysBackward(small);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, expected);
}

TEST_F(DSMapTest, ADeletedAndReaddedKeyMovesToTheEndOfItsBucket)
{
    CDS_Map one(1);  // a single bucket: the walk is insertion order
    CTestValue a("a"), b("b"), c(3.0), v(0.0);
    one.Add(a.Get(), v.Get());
    one.Add(b.Get(), v.Get());
    one.Add(c.Get(), v.Get());
    one.Delete(a.Get());
    one.Add(a.Get(), v.Get());
    EXPECT_EQ(KeysForward(one), (std::vector<std::string>{"s:b", "r:3", "s:a"}));
}

TEST_F(DSMapTest, WalkingEndsAndMissesGiveNull)
{
    CTestValue a("a"), b("b"), absent("zz"), v(0.0);
    EXPECT_EQ(map.FindFirst(), nullptr);
    EXPECT_EQ(map.FindLast(), nullptr);
    EXPECT_EQ(map.FindNext(a.Get()), nullptr);
    EXPECT_EQ(map.FindPrevious(a.Get()), nullptr);
    map.Add(a.Get(), v.Get());
    map.Add(b.Get(), v.Get());
    const ScriptValue* first = map.FindFirst();
    const ScriptValue* last = map.FindLast();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(Text(first), Text(last));
    EXPECT_EQ(map.FindNext(last), nullptr);
    EXPECT_EQ(map.FindPrevious(first), nullptr);
    EXPECT_EQ(map.FindNext(absent.Get()), nullptr);
    EXPECT_EQ(map.FindPrevious(absent.Get()), nullptr);
    EXPECT_EQ(Text(map.FindNext(first)), Text(last));
    EXPECT_EQ(Text(map.FindPrevious(last)), Text(first));
}

TEST_F(DSMapTest, ASmallMapHoldsTheSameEntriesAsADefaultOne)
{
    std::set<std::string> inDefault, inSmall;
    for (int i = 0; i < 100; ++i) {
        CTestValue k(i * 0.25), v(std::to_string(i));
        map.Add(k.Get(), v.Get());
        small.Add(k.Get(), v.Get());
    }
    for (int i = 0; i < 100; ++i) {
        CTestValue k(i * 0.25);
        EXPECT_EQ(ValueOf(map, k), ValueOf(small, k));
    }
    for (const std::string& key : KeysForward(map))
        inDefault.insert(key);
    for (const std::string& key : KeysForward(small))
        inSmall.insert(key);
    EXPECT_EQ(inDefault.size(), 100u);
    EXPECT_EQ(inDefault, inSmall);
}

TEST_F(DSMapTest, ValuesOfEveryKindAndCopies)
{
    CTestValue array;
    CTestValue::MakeArray(&array, {1, 2});
    CTestValue kText("text"), kArray("array"), kUndefined("undefined"), text("hello"), undefined;
    map.Set(kText.Get(), text.Get());
    map.Set(kArray.Get(), array.Get());
    map.Set(kUndefined.Get(), undefined.Get());
    map.Set(kText.Get(), kText.Get());  // a shorter text over a longer one
    EXPECT_EQ(ValueOf(map, kText), "s:text");

    CDS_Map copy(1);
    copy.CopyFrom(&map);
    map.Clear();  // the copy owns its own texts and array references
    EXPECT_EQ(copy.Size(), 3);
    EXPECT_EQ(ValueOf(copy, kText), "s:text");
    EXPECT_EQ(copy.Find(kArray.Get())->value.array, array.Get()->array);
    EXPECT_EQ(ValueOf(copy, kUndefined), "k5");
    copy.CopyFrom(&copy);
    EXPECT_EQ(copy.Size(), 3);
    copy.CopyFrom(nullptr);
    EXPECT_TRUE(copy.Empty());
}

TEST_F(DSMapTest, MapsFromPairsTakeAnIdOfTheMapTable)
{
    const DsMapPair pairs[] = {{"status", 200, nullptr}, {"url", 0, "http://x"}, {"status", 404, nullptr}};
    const int32_t id = DS_MapCreateFromPairs(pairs, 3);
    ASSERT_GE(id, 0);
    CDS_Map* created = Ds_MapTable().Get(id);
    ASSERT_NE(created, nullptr);
    CTestValue status("status"), url("url");
    EXPECT_EQ(created->Size(), 2);
    EXPECT_EQ(ValueOf(*created, status), "r:200");  // a repeated key keeps the first value
    EXPECT_EQ(ValueOf(*created, url), "s:http://x");
    EXPECT_TRUE(DS_MapDestroy(id));
    EXPECT_EQ(Ds_MapTable().Get(id), nullptr);
    EXPECT_FALSE(DS_MapDestroy(id));
    EXPECT_FALSE(DS_MapDestroy(-1));
}

// Short key texts are kept in the entry and longer ones in blocks of their own: keys of every
// length on both sides of that are stored, found, walked, copied and deleted alike.
TEST_F(DSMapTest, KeysOfEveryLengthAreKeptFoundCopiedAndDeleted)
{
    const size_t lengths[] = {0, 1, 7, 14, 15, 16, 17, 64};
    for (size_t length : lengths) {
        const std::string text(length, 'k');
        CTestValue key(text), value(static_cast<double>(length));
        ASSERT_TRUE(small.Add(key.Get(), value.Get())) << length;
        ASSERT_NE(small.FindFirst(), nullptr);
        EXPECT_EQ(ValueOf(small, key), "r:" + std::to_string(length)) << length;
    }
    CDS_Map copy(16);
    copy.CopyFrom(&small);
    small.Clear();  // the copy's keys are its own
    for (size_t length : lengths) {
        CTestValue key(std::string(length, 'k'));
        EXPECT_EQ(ValueOf(copy, key), "r:" + std::to_string(length)) << length;
        const ScriptValue* walked = copy.FindNext(key.Get());
        if (walked != nullptr) {
            EXPECT_EQ(walked->kind, static_cast<uint32_t>(VALUE_STRING));
        }
        EXPECT_TRUE(copy.Delete(key.Get())) << length;
        EXPECT_FALSE(copy.Exists(key.Get())) << length;
    }
    EXPECT_TRUE(copy.Empty());
    ScriptValue nullText = ScriptValue::String(nullptr);
    CTestValue one(1.0);
    EXPECT_TRUE(copy.Add(&nullText, one.Get()));
    EXPECT_TRUE(copy.Exists(&nullText));
    EXPECT_FALSE(copy.Add(&nullText, one.Get()));
    copy.Clear();
}

// A map whose values were all plain, and that was cleared, still destroys a container that a
// value stored afterwards owns, whichever way the value came in.
TEST_F(DSMapTest, AValueOwningAContainerIsDestroyedWithTheMapWhicheverWayItCame)
{
    enum class Way { Add, SetNew, SetExisting, ReplaceNew, ReplaceExisting };
    const Way ways[] = {Way::Add, Way::SetNew, Way::SetExisting, Way::ReplaceNew, Way::ReplaceExisting};
    for (Way way : ways) {
        CTestValue key("owner"), plain(1.0);
        map.Add(key.Get(), plain.Get());
        map.Clear();
        const int32_t child = DS_MapRegister(new CDS_Map(1));
        ASSERT_GE(child, 0);
        ScriptValue owned = ScriptValue::Real(child);
        owned.kind |= VALUE_TAG_MAP;
        if (way == Way::SetExisting || way == Way::ReplaceExisting)
            map.Add(key.Get(), plain.Get());
        if (way == Way::Add)
            map.Add(key.Get(), &owned);
        else if (way == Way::SetNew || way == Way::SetExisting)
            map.Set(key.Get(), &owned);
        else
            map.Replace(key.Get(), &owned);
        ASSERT_NE(Ds_MapTable().Get(child), nullptr) << static_cast<int>(way);
        map.Clear();
        EXPECT_EQ(Ds_MapTable().Get(child), nullptr) << static_cast<int>(way);
        DS_MapDestroy(child);
    }
}

// A large map: pairs beyond the first thousand or so are kept in shared chunks. Deleting and adding
// again reuses their places; every pair stays findable and the walk sees each key once.
TEST_F(DSMapTest, ALargeMapKeepsEveryPairThroughDeletesAndAddsAgain)
{
    constexpr int kPairs = 3000;
    auto keyOf = [](int i) { return "key" + std::to_string(i); };
    for (int i = 0; i < kPairs; ++i) {
        CTestValue k(keyOf(i)), v(static_cast<double>(i));
        ASSERT_TRUE(map.Add(k.Get(), v.Get()));
    }
    for (int i = 0; i < kPairs; i += 2) {
        CTestValue k(keyOf(i));
        ASSERT_TRUE(map.Delete(k.Get()));
    }
    for (int i = 0; i < kPairs; i += 4) {
        CTestValue k(keyOf(i)), v(std::string("again") + std::to_string(i));
        ASSERT_TRUE(map.Add(k.Get(), v.Get()));
    }
    for (int i = 0; i < kPairs; ++i) {
        CTestValue k(keyOf(i));
        const std::string expected = i % 4 == 0   ? "s:again" + std::to_string(i)
                                     : i % 2 == 0 ? "absent"
                                                  : "r:" + std::to_string(i);
        ASSERT_EQ(ValueOf(map, k), expected) << i;
    }
    const std::vector<std::string> keys = KeysForward(map);
    EXPECT_EQ(keys.size(), static_cast<size_t>(map.Size()));
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    CDS_Map copy(64);
    copy.CopyFrom(&map);
    EXPECT_EQ(copy.Size(), map.Size());
}

// A very large map: past the small chunks, pairs fill chunks of page blocks, more than one of
// them. Deletes spread over every kind of record and adds again reuse their places; after a clear
// the map fills again from the start.
TEST_F(DSMapTest, AVeryLargeMapKeepsEveryPairAcrossItsChunks)
{
    constexpr int kPairs = 40000;
    auto keyOf = [](int i) { return "k" + std::to_string(i); };
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kPairs; ++i) {
            CTestValue k(keyOf(i)), v(static_cast<double>(i));
            ASSERT_TRUE(map.Add(k.Get(), v.Get())) << round << " " << i;
        }
        for (int i = 0; i < kPairs; i += 3) {
            CTestValue k(keyOf(i));
            ASSERT_TRUE(map.Delete(k.Get()));
        }
        for (int i = 0; i < kPairs; i += 6) {
            CTestValue k(keyOf(i)), v(-1.0);
            ASSERT_TRUE(map.Add(k.Get(), v.Get()));
        }
        EXPECT_EQ(map.Size(), kPairs - kPairs / 3 + kPairs / 6);
        for (int i = 0; i < kPairs; ++i) {
            CTestValue k(keyOf(i));
            const std::string expected = i % 6 == 0 ? "r:-1" : i % 3 == 0 ? "absent" : "r:" + std::to_string(i);
            ASSERT_EQ(ValueOf(map, k), expected) << round << " " << i;
        }
        const std::vector<std::string> keys = KeysForward(map);
        EXPECT_EQ(keys.size(), static_cast<size_t>(map.Size()));
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
        map.Clear();
        EXPECT_TRUE(map.Empty());
    }
}

// Clearing gives back every block the entries held, whichever kind of record they lie in (blocks
// of their own, chunk records, records given back and taken again), with texts kept in the entry
// and texts of their own as keys and values.
TEST_F(DSMapTest, ClearingGivesBackEveryBlockTheEntriesHeld)
{
    constexpr int kPairs = 5000;
    auto keyOf = [](int i) { return (i % 2 == 0 ? "a key longer than the entry keeps " : "k") + std::to_string(i); };
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kPairs; ++i) {
            CTestValue k(keyOf(i)), v(std::string("value ") + std::to_string(i));
            ASSERT_TRUE(map.Add(k.Get(), v.Get()));
        }
        for (int i = 0; i < kPairs; i += 3) {
            CTestValue k(keyOf(i));
            ASSERT_TRUE(map.Delete(k.Get()));
        }
        for (int i = 0; i < kPairs; i += 9) {
            CTestValue k(keyOf(i)), v(static_cast<double>(i));
            ASSERT_TRUE(map.Add(k.Get(), v.Get()));
        }
        map.Clear();
        EXPECT_EQ(MemoryManager::TotalUsed(), m_baseline) << "round " << round;
        CTestValue k(keyOf(1));
        EXPECT_EQ(ValueOf(map, k), "absent");
    }
}

// An empty map costs a few hundred bytes: its own record and the memory manager's blocks for it.
// A hundred thousand of them, made and destroyed through the map table as ds_map_create and
// ds_map_destroy do, stay within that; the cost is checked as they are made, so a map that costs
// more stops the making early.
TEST_F(DSMapTest, AHundredThousandEmptyMapsCostAFewHundredBytesEach)
{
    constexpr int kMaps = 100000;
    constexpr int64_t kBytesPerMap = 320;
    const bool tableWasEmpty = Ds_MapTable().Count() == 0;
    std::vector<int32_t> ids;
    ids.reserve(kMaps);
    const int64_t before = MemoryManager::TotalUsed();
    int64_t perMap = 0;
    while (ids.size() < kMaps && perMap <= kBytesPerMap) {
        ids.push_back(DS_MapRegister(new CDS_Map()));
        if (ids.size() % 1000 == 0) {
            const auto made = static_cast<int64_t>(ids.size());
            perMap = (MemoryManager::TotalUsed() - before) / made + static_cast<int64_t>(sizeof(CDS_Map));
        }
    }
    const size_t made = ids.size();
    for (const int32_t id : ids)
        EXPECT_TRUE(DS_MapDestroy(id));
    if (tableWasEmpty)
        Ds_MapTable().DestroyAll([](CDS_Map* map) { delete map; });
    EXPECT_EQ(made, static_cast<size_t>(kMaps));
    EXPECT_LE(perMap, kBytesPerMap);
}

// The walk order of a map of many entries, as scripts see it (ds_map_find_first and _next,
// ds_map_write, and so saved texts): ascending bucket of the count the map was made with, oldest
// first within one, whatever the map's own table has grown to. Keys alternate texts and reals;
// every third is deleted and every sixth added again, so it becomes the newest of its bucket.
// The texts the maps write are those this map wrote before its table grew with its entries (their
// CRC-32 and length), so texts saved then read back alike.
TEST_F(DSMapTest, ManyEntriesWalkInTheOrderOfTheBucketsTheMapWasMadeWith)
{
    const struct {
        int32_t buckets;
        int keys;
        uint32_t textCrc;
        size_t textLength;
    } cases[] = {
        {1, 60, 0x8773B769u, 1239},
        {16, 1000, 0x98A8EA53u, 23157},
        {CDS_Map::kDefaultBuckets, 9, 0x7E322033u, 177},
        {CDS_Map::kDefaultBuckets, 5000, 0x950E31A3u, 120965},
        {CDS_Map::kDefaultBuckets, 20000, 0x53C2A133u, 506339},
        {1 << 16, 3000, 0xA8A4E5B6u, 71917},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buckets) + " buckets, " + std::to_string(c.keys) + " keys");
        CDS_Map grown(c.buckets);
        // (walk bucket, key) in the order they became the newest of their bucket.
        std::vector<std::pair<uint32_t, std::string>> order;
        std::vector<CTestValue*> keys;
        for (int i = 0; i < c.keys; ++i)
            keys.push_back(i % 2 == 0 ? new CTestValue("key" + std::to_string(i * 7919)) : new CTestValue(i * 0.37));
        const auto bucketOf = [&](int i) {
            return CDS_Map::KeyHash(keys[i]->Get()) & static_cast<uint32_t>(c.buckets - 1);
        };
        for (int i = 0; i < c.keys; ++i) {
            CTestValue value(static_cast<double>(i));
            ASSERT_TRUE(grown.Add(keys[i]->Get(), value.Get()));
            order.emplace_back(bucketOf(i), DescribeValue(keys[i]->Get()));
        }
        // The table grew with the entries, never past the buckets the map was made with.
        EXPECT_LE(grown.Table().BucketCount(), std::min(c.buckets, std::max(CDS_Map::kFirstBuckets, 2 * c.keys)));
        for (int i = 0; i < c.keys; i += 3) {
            ASSERT_TRUE(grown.Delete(keys[i]->Get()));
            order.erase(
                std::find(order.begin(), order.end(), std::make_pair(bucketOf(i), DescribeValue(keys[i]->Get()))));
        }
        for (int i = 0; i < c.keys; i += 6) {
            CTestValue value(-i);
            ASSERT_TRUE(grown.Add(keys[i]->Get(), value.Get()));
            order.emplace_back(bucketOf(i), DescribeValue(keys[i]->Get()));
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<std::string> expected;
        for (const auto& item : order)
            expected.push_back(item.second);
        EXPECT_EQ(KeysForward(grown), expected);
        std::vector<std::string> backward = KeysBackward(grown);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, expected);
        for (int i = 0; i < c.keys; ++i) {
            const std::string value = i % 6 == 0   ? "r:" + std::to_string(-i)
                                      : i % 3 == 0 ? "absent"
                                                   : "r:" + std::to_string(i);
            ASSERT_EQ(ValueOf(grown, *keys[i]), value) << i;
        }

        char* text = grown.WriteToText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(CRC32_String(text), c.textCrc);
        EXPECT_EQ(std::strlen(text), c.textLength);
        // Read back into a map of the same buckets, the text comes out the same.
        CDS_Map read(c.buckets);
        read.ReadFromText(text);
        char* again = read.WriteToText();
        EXPECT_STREQ(again, text);
        MEM_FREE(again);
        MEM_FREE(text);
        grown.Clear();
        EXPECT_EQ(grown.Table().BucketCount(), std::min(c.buckets, CDS_Map::kFirstBuckets));
        for (CTestValue* key : keys)
            delete key;
    }
}

}  // namespace
