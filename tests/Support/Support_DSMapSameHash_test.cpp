// Map keys whose hashes are the same (CRC-32 collisions) share a bucket and the key index's entry:
// a lookup must tell them apart by the keys themselves, whichever of them is stored and whichever
// is looked for.
#include "Support/Support_DSMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/DSMapFixture.h"
#include "Support/DSTestValue.h"
#include "Support/SameCrcKeys.h"
#include "TestRandom.h"
#include "Value/Value_Epsilon.h"

namespace {

class DSMapSameHashTest : public CDSMapFixture {
protected:
    std::string ValueOf(const ScriptValue* key) const
    {
        const CDS_MapEntry* entry = map.Find(key);
        return entry != nullptr ? DescribeValue(&entry->value) : "absent";
    }
    std::vector<std::string> KeysForward() const
    {
        std::vector<std::string> keys;
        for (const ScriptValue* key = map.FindFirst(); key != nullptr; key = map.FindNext(key))
            keys.push_back(DescribeValue(key));
        return keys;
    }
};

// Texts of one CRC-32: kept in the entry and in blocks of their own, of other lengths and of the
// longest kept in the entry and one past it, and one that begins with another. Added one by one
// in either order, through Add, Set and Replace in turn, each is absent until added and every one
// keeps its own value; they walk oldest first, as one bucket's keys do, and deleting the oldest
// leaves the others.
TEST_F(DSMapSameHashTest, TextsOfOneHashAreToldApart)
{
    const std::vector<std::string> texts = {"gnu",
                                            "codding",
                                            "gnuaQiZ}~",
                                            "fifteen 050|>w$",
                                            "sixteen 0017zNW)",
                                            "a key longer than an entry keeps 79 n>Vh"};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "longest first" : "shortest first");
        std::vector<std::string> order = texts;
        if (reversed)
            std::reverse(order.begin(), order.end());
        std::vector<std::string> walked;
        const CTestValue first(order[0]);
        for (size_t i = 0; i < order.size(); ++i) {
            const CTestValue key(order[i]), value(static_cast<double>(i)), other(-1.0);
            ASSERT_EQ(CDS_Map::KeyHash(key.Get()), CDS_Map::KeyHash(first.Get())) << order[i];
            EXPECT_EQ(ValueOf(key.Get()), "absent") << order[i];
            if (i % 3 == 0)
                EXPECT_TRUE(map.Add(key.Get(), value.Get()));
            else if (i % 3 == 1)
                map.Set(key.Get(), value.Get());
            else
                EXPECT_FALSE(map.Replace(key.Get(), value.Get()));
            EXPECT_FALSE(map.Add(key.Get(), other.Get())) << order[i];
            walked.push_back("s:" + order[i]);
            for (size_t j = 0; j <= i; ++j) {
                const CTestValue added(order[j]);
                EXPECT_EQ(ValueOf(added.Get()), "r:" + std::to_string(j)) << order[j];
            }
        }
        EXPECT_EQ(KeysForward(), walked);
        EXPECT_TRUE(map.Delete(first.Get()));
        EXPECT_EQ(ValueOf(first.Get()), "absent");
        for (size_t j = 1; j < order.size(); ++j) {
            const CTestValue left(order[j]);
            EXPECT_EQ(ValueOf(left.Get()), "r:" + std::to_string(j)) << order[j];
        }
        const CTestValue again(-2.0);
        EXPECT_TRUE(map.Add(first.Get(), again.Get()));
        walked.push_back(walked.front());
        walked.erase(walked.begin());
        EXPECT_EQ(KeysForward(), walked);
        map.Clear();
    }
}

// Pairs that hash alike yet are different keys (ScriptValue::Equals): two texts of one length, a
// text and the real whose 8 bytes are that text's, and the empty text and the null one.
TEST_F(DSMapSameHashTest, KeysThatHashAlikeYetDifferAreKeptApart)
{
    double sameBytes = 0.0;
    std::memcpy(&sameBytes, "abcdefgh", sizeof sameBytes);
    const CTestValue plumless("plumless"), buckeroo("buckeroo"), text("abcdefgh"), real(sameBytes), empty("");
    const ScriptValue nullText = ScriptValue::String(nullptr);
    const struct {
        const char* what;
        const ScriptValue* a;
        const ScriptValue* b;
    } pairs[] = {
        {"two texts", plumless.Get(), buckeroo.Get()},
        {"a text and a real", text.Get(), real.Get()},
        {"the empty text and the null one", empty.Get(), &nullText},
    };
    const CTestValue one(1.0), two(2.0);
    for (const auto& pair : pairs) {
        for (const bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(pair.what) + (swapped ? ", the second first" : ""));
            const ScriptValue* older = swapped ? pair.b : pair.a;
            const ScriptValue* newer = swapped ? pair.a : pair.b;
            ASSERT_EQ(CDS_Map::KeyHash(older), CDS_Map::KeyHash(newer));
            EXPECT_TRUE(map.Add(older, one.Get()));
            EXPECT_EQ(ValueOf(newer), "absent");
            EXPECT_TRUE(map.Add(newer, two.Get()));
            EXPECT_EQ(ValueOf(older), "r:1");
            EXPECT_EQ(ValueOf(newer), "r:2");
            EXPECT_EQ(map.Size(), 2);
            EXPECT_TRUE(map.Delete(older));
            EXPECT_EQ(ValueOf(older), "absent");
            EXPECT_EQ(ValueOf(newer), "r:2");
            map.Clear();
        }
    }
}

}  // namespace

namespace {

// A key or value as text, every bit of a real shown: reals of one hash differ in low bits.
std::string Exactly(const ScriptValue* value)
{
    if (value == nullptr || value->kind != VALUE_REAL)
        return DescribeValue(value);
    char text[64];
    std::snprintf(text, sizeof text, "r:%a", value->real);
    return text;
}

// What the map's rules say it holds: the pairs in the order they came, a key found as the oldest
// pair of the same hash whose key is equal (ScriptValue::Equals), the walk in ascending bucket
// (hash & 4095) and oldest first within one.
class CMapRules {
public:
    struct Pair {
        const ScriptValue* key;
        double value;
    };

    const Pair* Find(const ScriptValue* key) const
    {
        for (const Pair& pair : m_pairs) {
            if (CDS_Map::KeyHash(pair.key) == CDS_Map::KeyHash(key) && ScriptValue::Equals(pair.key, key))
                return &pair;
        }
        return nullptr;
    }
    bool Add(const ScriptValue* key, double value)
    {
        if (Find(key) != nullptr)
            return false;
        m_pairs.push_back(Pair{key, value});
        return true;
    }
    bool Replace(const ScriptValue* key, double value)
    {
        if (const Pair* pair = Find(key)) {
            const_cast<Pair*>(pair)->value = value;
            return true;
        }
        m_pairs.push_back(Pair{key, value});
        return false;
    }
    bool Delete(const ScriptValue* key)
    {
        const Pair* pair = Find(key);
        if (pair == nullptr)
            return false;
        m_pairs.erase(m_pairs.begin() + (pair - m_pairs.data()));
        return true;
    }
    std::vector<Pair> Walk() const
    {
        std::vector<Pair> walk = m_pairs;
        std::stable_sort(walk.begin(), walk.end(), [](const Pair& a, const Pair& b) {
            return (CDS_Map::KeyHash(a.key) & 4095) < (CDS_Map::KeyHash(b.key) & 4095);
        });
        return walk;
    }
    size_t Size() const { return m_pairs.size(); }
    const std::vector<Pair>& Pairs() const { return m_pairs; }

private:
    std::vector<Pair> m_pairs;
};

// The key stored after (or before) the first pair of the walk whose key is `key` itself (the same
// kind and text or bits), as FindNext (FindPrevious) gives it; "null" at either end or for none.
std::string Beside(const std::vector<CMapRules::Pair>& walk, const ScriptValue* key, int step)
{
    for (size_t i = 0; i < walk.size(); ++i) {
        const ScriptValue* stored = walk[i].key;
        const bool same = stored->kind == key->kind &&
                          (key->kind == VALUE_STRING ? ScriptValue::Equals(stored, key) : stored->bits == key->bits);
        if (!same)
            continue;
        const auto beside = static_cast<ptrdiff_t>(i) + step;
        return beside >= 0 && beside < static_cast<ptrdiff_t>(walk.size()) ? Exactly(walk[beside].key) : "null";
    }
    return "null";
}

class DSMapManyOfOneHashTest : public DSMapSameHashTest {
protected:
    // Applies `changes` random changes and lookups to the map and the rules alike, comparing every
    // answer, then compares the walks, every key's neighbours and the text form.
    void Compare(const std::vector<const ScriptValue*>& keys, int changes, uint32_t seed)
    {
        CMapRules rules;
        CTestRandom random(seed);
        for (int i = 0; i < changes; ++i) {
            const ScriptValue* key = keys[random.Next(static_cast<uint32_t>(keys.size()))];
            const CTestValue value(static_cast<double>(i));
            SCOPED_TRACE("change " + std::to_string(i) + " of " + Exactly(key));
            switch (random.Next(5)) {
            case 0:
                ASSERT_EQ(map.Add(key, value.Get()), rules.Add(key, i));
                break;
            case 1:
                map.Set(key, value.Get());
                rules.Replace(key, i);
                break;
            case 2:
                ASSERT_EQ(map.Replace(key, value.Get()), rules.Replace(key, i));
                break;
            case 3:
                ASSERT_EQ(map.Delete(key), rules.Delete(key));
                break;
            default:
                const CMapRules::Pair* pair = rules.Find(key);
                ASSERT_EQ(ValueOf(key),
                          pair != nullptr ? "r:" + std::to_string(static_cast<int>(pair->value)) : "absent");
            }
        }
        ASSERT_EQ(map.Size(), static_cast<int32_t>(rules.Size()));
        const std::vector<CMapRules::Pair> walk = rules.Walk();
        std::vector<std::string> expected, walked;
        for (const CMapRules::Pair& pair : walk)
            expected.push_back(Exactly(pair.key) + "=" + std::to_string(static_cast<int>(pair.value)));
        CHashIterator<CDS_MapEntry> iterator;
        for (const CDS_MapEntry* entry = iterator.Begin(&map.Table()); entry != nullptr; entry = iterator.Next())
            walked.push_back(Exactly(&entry->key) + "=" + std::to_string(static_cast<int>(entry->value.real)));
        EXPECT_EQ(walked, expected);
        for (const ScriptValue* key : keys) {
            EXPECT_EQ(Exactly(map.FindNext(key)), Beside(walk, key, 1)) << Exactly(key);
            EXPECT_EQ(Exactly(map.FindPrevious(key)), Beside(walk, key, -1)) << Exactly(key);
        }
        // The text form writes what the walk gives: that of a map given the rules' pairs in the
        // order they came, without a lookup.
        CDS_Map fresh;
        for (const CMapRules::Pair& pair : rules.Pairs()) {
            const CTestValue value(pair.value);
            fresh.AppendEntry(pair.key, value.Get());
        }
        char* text = map.WriteToText();
        char* expectedText = fresh.WriteToText();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(expectedText, nullptr);
        EXPECT_STREQ(text, expectedText);
        MEM_FREE(text);
        MEM_FREE(expectedText);
    }
};

// Many texts and many reals of one hash (found through their hash's tree), among keys of other
// hashes and keys no lookup finds (NaN, the same array again and again): every answer, the walk,
// the neighbours and the text form are as the rules say while keys of the one hash come and go,
// the oldest of them included.
TEST_F(DSMapManyOfOneHashTest, ManyKeysOfOneHashAnswerAsTheRulesSay)
{
    std::vector<std::unique_ptr<CTestValue>> owned;
    for (const std::string& text : SameCrc_Texts(120))
        owned.push_back(std::make_unique<CTestValue>(text));
    for (const double real : SameCrc_Reals(120))
        owned.push_back(std::make_unique<CTestValue>(real));
    for (int i = 0; i < 30; ++i) {
        owned.push_back(std::make_unique<CTestValue>("other " + std::to_string(i)));
        owned.push_back(std::make_unique<CTestValue>(i * 0.5));
    }
    owned.push_back(std::make_unique<CTestValue>(std::nan("")));
    owned.push_back(std::make_unique<CTestValue>(""));
    owned.push_back(std::make_unique<CTestValue>());
    CTestValue::MakeArray(owned.back().get(), {1, 2});
    std::vector<const ScriptValue*> keys;
    for (const auto& value : owned)
        keys.push_back(value->Get());
    // The NaN and the array are added as new keys each time: many of them gather in one hash.
    for (int i = 0; i < 12; ++i)
        keys.push_back(owned[owned.size() - 1 - (i % 3 == 0 ? 2 : 0)]->Get());
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Compare(keys, 4000, seed);
        map.Clear();
    }
}

// Hashes that share a bucket (their low 16 bits), three keys of each, among keys of other
// hashes: as keys come and go, the node that becomes the oldest of its hash when the oldest leaves
// is the next of that hash in the bucket, whatever lies between them, and every answer, the walk
// and the text form are as the rules say.
TEST_F(DSMapManyOfOneHashTest, HashesSharingABucketAnswerAsTheRulesSay)
{
    std::vector<std::unique_ptr<CTestValue>> owned;
    for (const std::string& text : SameCrc_TextsSharingLowBits(180, 16, 3))
        owned.push_back(std::make_unique<CTestValue>(text));
    for (int i = 0; i < 30; ++i)
        owned.push_back(std::make_unique<CTestValue>("other " + std::to_string(i)));
    std::vector<const ScriptValue*> keys;
    for (const auto& value : owned)
        keys.push_back(value->Get());
    for (const uint32_t seed : {4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Compare(keys, 4000, seed);
        map.Clear();
    }
}

// Sets the comparison epsilon for a test and puts the old one back.
class CEpsilonFor {
public:
    explicit CEpsilonFor(double epsilon) : m_old(Math_GetEpsilon()) { Math_SetEpsilon(epsilon); }
    ~CEpsilonFor() { Math_SetEpsilon(m_old); }
    CEpsilonFor(const CEpsilonFor&) = delete;
    CEpsilonFor& operator=(const CEpsilonFor&) = delete;

private:
    double m_old;
};

// Reals of one hash a few billionths apart, as a text read or a change of epsilon can leave them:
// a lookup finds the oldest key within the epsilon on either side, as the rules say, whichever
// epsilon a change or lookup meets (0 finds each only by itself).
TEST_F(DSMapManyOfOneHashTest, NearbyRealsOfOneHashFindTheOldestWithinTheEpsilon)
{
    std::vector<std::unique_ptr<CTestValue>> owned;
    for (const double real : SameCrc_Reals(200, -20))
        owned.push_back(std::make_unique<CTestValue>(real));
    std::vector<const ScriptValue*> keys;
    for (const auto& value : owned)
        keys.push_back(value->Get());
    // The reals lie between 2^-36 and 2^-20 apart.
    for (const double epsilon : {0.0, std::ldexp(1.0, -34), std::ldexp(1.0, -30)}) {
        SCOPED_TRACE("epsilon " + std::to_string(epsilon));
        const CEpsilonFor setting(epsilon);
        Compare(keys, 3000, 7);
        map.Clear();
    }
}

}  // namespace
