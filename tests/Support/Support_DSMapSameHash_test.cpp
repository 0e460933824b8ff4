// Map keys whose hashes are the same (CRC-32 collisions) share a bucket and the key index's entry:
// a lookup must tell them apart by the keys themselves, whichever of them is stored and whichever
// is looked for.
#include "Support/Support_DSMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Support/DSMapFixture.h"
#include "Support/DSTestValue.h"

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
