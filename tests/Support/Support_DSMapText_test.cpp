/*
 * Checks the text form of a map: WriteToText turns the entries into a string in walk order, and
 * ReadFromText replaces a map's contents with what a string describes. An entry is written as
 * flags, key and value with colons between them, and entries are separated by commas. Flag 1 marks
 * a string key and flag 2 a string value; without its flag a field is a real. The tests pin exact
 * texts first, then reading, round trips, damaged and cut texts, and last what happens to lists
 * and text the old entries held.
 */
#include "Support/Support_DSMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/Support_DSListTable.h"
#include "Support/DSMapFixture.h"
#include "Support/DSTestValue.h"
#include "Support/Support_DSList.h"

namespace {

class DSMapTextTest : public CDSMapFixture {
protected:
    // The map's text, as a string.
    static std::string TextOf(const CDS_Map& from)
    {
        // The returned buffer belongs to the caller, so it is copied into a string before being
        // freed with MEM_FREE. A null result shows up as "<null>", which no expected text matches.
        char* text = from.WriteToText();
        std::string copy = text != nullptr ? text : "<null>";
        MEM_FREE(text);
        return copy;
    }
    // The entries in iteration order as "key=value".
    static std::vector<std::string> Entries(const CDS_Map& from)
    {
        // Comparing these lists checks order as well as content, and duplicate keys appear once
        // for each stored entry, which Find could not show.
        std::vector<std::string> entries;
        CHashIterator<CDS_MapEntry> walk;
        for (const CDS_MapEntry* entry = walk.Begin(&from.Table()); entry != nullptr; entry = walk.Next())
            entries.push_back(DescribeValue(&entry->key) + "=" + DescribeValue(&entry->value));
        return entries;
    }
    // The key must not be in the map yet, since Add refuses one that is. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    void Put(const ScriptValue* key, const ScriptValue* value) { ASSERT_TRUE(map.Add(key, value)); }
};

// Strings are written as the hex of their bytes, reals as the hex of their 8 bytes, highest first,
// with trailing zero bytes dropped. So 1.0, 3FF0000000000000, becomes 3FF0, and 2.0 becomes just
// 40.
TEST_F(DSMapTextTest, EntriesHaveTheirExactTexts)
{
    CTestValue a("a"), k("k"), one(1.0), half(0.5), zero(0.0), two(2.0), minus(-1.0), empty(""), none(nullptr);
    const struct {
        const ScriptValue* key;
        const ScriptValue* value;
        const char* text;
    } cases[] = {
        {a.Get(), one.Get(), "1:61:3FF0"},  // string key, real value
        {zero.Get(), empty.Get(), "2::"},   // the real 0 and the empty string are both nothing
        {zero.Get(), none.Get(), "2::"},       {half.Get(), k.Get(), "2:3FE0:6B"}, {k.Get(), zero.Get(), "1:6B:"},
        {two.Get(), minus.Get(), "0:40:BFF0"}, {k.Get(), a.Get(), "3:6B:61"},
    };
    EXPECT_EQ(TextOf(map), "");
    for (const auto& c : cases) {
        // Each expected text is for one entry alone, and "k" and 0 come up as keys twice, so Put
        // would fail without this.
        map.Clear();
        Put(c.key, c.value);
        EXPECT_EQ(TextOf(map), c.text);
    }
    CTestValue denormal(std::numeric_limits<double>::denorm_min());
    map.Clear();
    Put(denormal.Get(), one.Get());
    EXPECT_EQ(TextOf(map), "0:0000000000000001:3FF0");  // every byte down to the last non-zero one
}

// The key "x" is 78 and the flags stay 1, because each of these values is written as a real. The
// integers are converted first: 5 becomes 5.0, 4014000000000000, and is cut to 4014; -2 becomes
// C0.
TEST_F(DSMapTextTest, ValuesThatAreNeitherRealsNorStringsAreWrittenAsReals)
{
    CTestValue key("x"), int64, int32, undefined, pointer, array, tagged(3.0);
    int64.Ptr()->i64 = 5;
    int64.Ptr()->kind = VALUE_INT64;
    int32.Ptr()->bits = 0xDEADBEEF00000000u;  // stale high bytes are not written
    int32.Ptr()->i32 = -2;
    int32.Ptr()->kind = VALUE_INT32;
    pointer.Ptr()->ptr = &map;
    pointer.Ptr()->kind = VALUE_PTR;
    CTestValue::MakeArray(&array, {1.0});
    tagged.Ptr()->kind = VALUE_REAL | VALUE_TAG_MAP;  // an id outside the table: nothing to destroy
    tagged.Ptr()->real = 1e9;
    const struct {
        const ScriptValue* value;
        const char* text;
    } cases[] = {
        {int64.Get(), "1:78:4014"},       // 5.0
        {int32.Get(), "1:78:C0"},         // -2.0
        {undefined.Get(), "1:78:"},       // nothing
        {pointer.Get(), "1:78:"},         // never an address
        {array.Get(), "1:78:"},           // never an address
        {tagged.Get(), "1:78:41CDCD65"},  // the id, read back untagged
    };
    for (const auto& c : cases) {
        map.Clear();
        map.Set(key.Get(), c.value);
        EXPECT_EQ(TextOf(map), c.text);
    }
    // The kind must be exactly VALUE_REAL: the tag is lost in the text, so a map read back does
    // not claim to own what the id names.
    ASSERT_TRUE(map.ReadFromText("1:78:41CDCD65"));
    EXPECT_EQ(map.Find(key.Get())->value.kind, VALUE_REAL);
    EXPECT_EQ(map.Find(key.Get())->value.real, 1e9);
}

TEST_F(DSMapTextTest, ReadingGivesEntriesOfTheFlaggedKinds)
{
    // Flags 3 make both fields strings, "k" and "v"; flags 0 make both reals, where 4000 is 2.0
    // with a zero byte the writer would have dropped, and the empty field is 0.
    ASSERT_TRUE(map.ReadFromText("3:6B:76,0:4000:"));
    EXPECT_EQ(map.Size(), 2);
    CTestValue k("k"), two(2.0);
    ASSERT_NE(map.Find(k.Get()), nullptr);
    EXPECT_EQ(DescribeValue(&map.Find(k.Get())->value), "s:v");
    ASSERT_NE(map.Find(two.Get()), nullptr);
    EXPECT_EQ(DescribeValue(&map.Find(two.Get())->value), "r:0");

    // Duplicate keys are all kept; lookups find the older one.
    ASSERT_TRUE(map.ReadFromText("1:61:3FF0,1:61:4000"));
    // Still 2 and not 4: the entries of the previous read are gone.
    EXPECT_EQ(map.Size(), 2);
    CTestValue a("a");
    EXPECT_EQ(DescribeValue(&map.Find(a.Get())->value), "r:1");

    ASSERT_TRUE(map.ReadFromText(""));
    EXPECT_TRUE(map.Empty());
    // Gives the null text something to clear; the map is already empty after the read of "".
    ASSERT_TRUE(map.ReadFromText("1:61:3FF0"));
    ASSERT_TRUE(map.ReadFromText(nullptr));
    EXPECT_TRUE(map.Empty());
}

TEST_F(DSMapTextTest, MapsRoundTripInTheirIterationOrder)
{
    const std::string longText(2000, 'q');
    // Keys and values pair up by index, so both arrays need the same length. Separators inside
    // strings are harmless because they are written as hex. 0.0 and -0.0 must be two keys: the
    // first is written as nothing, the second as 80 for its sign bit.
    CTestValue keys[] = {
        CTestValue("alpha"), CTestValue(""),   CTestValue(longText), CTestValue("\xC3\xA9t\xC3\xA9 ,:"),
        CTestValue(0.0),     CTestValue(-0.0), CTestValue(1e-300),   CTestValue(-123456.789),
        CTestValue(-1e308)};
    CTestValue values[] = {CTestValue(1.0),          CTestValue("x"),     CTestValue(""),
                           CTestValue(std::nan("")), CTestValue("a,b:c"), CTestValue(longText),
                           CTestValue(0.0),          CTestValue(-0.5),    CTestValue("\x01\x7F\xFF")};
    for (size_t i = 0; i < std::size(keys); ++i)
        Put(keys[i].Get(), values[i].Get());
    const std::string text = TextOf(map);

    for (int32_t buckets : {CDS_Map::kDefaultBuckets, 1, 64}) {
        CDS_Map back(buckets);
        CTestValue stale("stale");
        // This entry must not survive the read; the size comparison below would be one too high if
        // it did.
        ASSERT_TRUE(back.Add(stale.Get(), stale.Get()));
        ASSERT_TRUE(back.ReadFromText(text.c_str()));
        // The walk goes bucket by bucket, so another bucket count may give another order. For
        // those only the size and the lookups are compared.
        if (buckets == CDS_Map::kDefaultBuckets) {
            EXPECT_EQ(Entries(back), Entries(map));
            EXPECT_EQ(TextOf(back), text);
        }
        EXPECT_EQ(back.Size(), map.Size());
        for (const CTestValue& key : keys) {
            const CDS_MapEntry* entry = back.Find(key.Get());
            ASSERT_NE(entry, nullptr) << DescribeValue(key.Get());
            EXPECT_EQ(DescribeValue(&entry->value), DescribeValue(&map.Find(key.Get())->value));
        }
    }
}

TEST_F(DSMapTextTest, DamagedTextsReadAsFarAsTheyGo)
{
    // Lower-case digits read as upper-case ones; a pair that is not two digits is skipped; an odd
    // last digit is dropped; a real keeps its first eight pairs; nothing reads past the end.
    const struct {
        const char* text;
        std::vector<std::string> entries;
    } cases[] = {
        {"1:61:3ff0", {"s:a=r:1"}},
        {"3:6b:76", {"s:k=s:v"}},
        {"1:6Z61:3FF0", {"s:a=r:1"}},
        {"1:616:3FF0F", {"s:a=r:1"}},
        {"0:3FF0000000000000123456:", {"r:1=r:0"}},
        {"1", {"s:=r:0"}},
        {"1:61", {"s:a=r:0"}},
        {"3:61:", {"s:a=s:"}},
        {"1:61:3FF0,", {"s:a=r:1"}},
        {"0::,0::", {"r:0=r:0", "r:0=r:0"}},
    };
    // Missing fields read as empty ones of the flagged kind: "1" alone gives the key "" with the
    // value 0. In "1:6Z61:3FF0" the pair 6Z is skipped and 61 still gives "a". A comma at the end
    // starts no further entry.
    for (const auto& c : cases) {
        ASSERT_TRUE(map.ReadFromText(c.text));
        EXPECT_EQ(Entries(map), c.entries) << c.text;
    }
    // Anything at all: never a crash, a hang or a leak.
    for (const char* garbage : {",,,", ":::", "9", "\xFF\xFE:\x80", "3:::::,", "Z:61:62", "-:-:-", "0:,:,:,"}) {
        // Only success is checked; which entries such texts leave is not laid down here.
        EXPECT_TRUE(map.ReadFromText(garbage)) << garbage;
    }
}

TEST_F(DSMapTextTest, ATextCutAtAnyCharacterReadsWithoutRunningOff)
{
    CTestValue a("alpha"), b(2.5), c(-7.0), d("delta");
    Put(a.Get(), b.Get());
    Put(c.Get(), d.Get());
    Put(d.Get(), a.Get());
    const std::string text = TextOf(map);
    CDS_Map back;
    // The bound includes the full length, so the last pass reads the whole text and leaves in the
    // map what the final comparison expects.
    for (size_t length = 0; length <= text.size(); ++length) {
        // Exactly sized, so that a read past the terminator is caught by the address checker.
        std::vector<char> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
        cut.push_back('\0');
        cut.shrink_to_fit();
        ASSERT_TRUE(back.ReadFromText(cut.data()));
        // A cut text holds no more commas than the full one, so it cannot give more entries.
        EXPECT_LE(back.Size(), map.Size());
    }
    EXPECT_EQ(Entries(back), Entries(map));
}

TEST_F(DSMapTextTest, ReadingDestroysWhatTheOldEntriesOwned)
{
    const int32_t id = Ds_ListTable().NewIndex();
    ASSERT_TRUE(Ds_ListTable().Store(id, new CDS_List()));
    CTestValue key("owned"), owner(static_cast<double>(id));
    // The tag makes the entry own the list with this id, so destroying the entry destroys the
    // list.
    owner.Ptr()->kind |= VALUE_TAG_LIST;
    map.Set(key.Get(), owner.Get());
    // Leaves the map's entry as the one holder of the tag, so that the list's end below is the
    // work of the read.
    owner.Ptr()->kind = VALUE_REAL;

    ASSERT_TRUE(map.ReadFromText("1:61:3FF0"));
    EXPECT_EQ(Ds_ListTable().Get(id), nullptr);
    EXPECT_EQ(Entries(map), std::vector<std::string>{"s:a=r:1"});
    if (Ds_ListTable().Get(id) != nullptr)  // only when the check above failed
        delete Ds_ListTable().Release(id);
}

TEST_F(DSMapTextTest, ATextHeldByTheMapItselfCanBeReadIntoIt)
{
    CTestValue key("self"), text("3:6B:76,0:4000:");
    Put(key.Get(), text.Get());
    // The argument points into an entry that the read itself removes, so the text has to outlast
    // that removal. The size of 2 counts the entries it describes, with "self" gone.
    ASSERT_TRUE(map.ReadFromText(map.Find(key.Get())->value.text));  // freed by the clear
    EXPECT_EQ(map.Size(), 2);
}

}  // namespace
