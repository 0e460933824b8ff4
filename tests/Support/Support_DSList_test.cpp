/*
 * Checks a growing array of script values: adding, inserting, extending, sorting, searching,
 * shuffling and copying. The tests share a fixture that owns one list and measures the memory in
 * use before and after, so a text left behind by an operation fails the test even when its results
 * are right. Lists are compared as one line of text, and the table entries for growth and
 * insertion build on the state left by the previous entry.
 */
#include "Support/Support_DSList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/DSTestValue.h"
#include "Support/Support_Random.h"

namespace {

class DSListTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    void TearDown() override
    {
        // Clear gives up the values but keeps the block, so what is still in use must be exactly
        // the capacity times the slot size. Values local to a test body are already gone at this
        // point.
        list.Clear();
        EXPECT_EQ(MemoryManager::TotalUsed() - m_baseline,
                  static_cast<int64_t>(list.Capacity()) * static_cast<int64_t>(sizeof(ScriptValue)));
    }

    void AddReal(double real)
    {
        CTestValue v(real);
        ASSERT_TRUE(list.Add(v.Get()));
    }
    void AddText(const char* text)
    {
        CTestValue v(text);
        ASSERT_TRUE(list.Add(v.Get()));
    }
    // The list as "r:1 s:a ..." for one-line comparisons.
    std::string Describe() const
    {
        std::string text;
        for (int32_t i = 0; i < list.Size(); ++i)
            text += (i > 0 ? " " : "") + DescribeValue(list.Get(i));
        return text;
    }

    CDS_List list;
    int64_t m_baseline = 0;
};

TEST_F(DSListTest, AddGrowsBySixteenThenByAnEighth)
{
    // Growth is the larger of 16 slots and an eighth of the capacity: 128 / 8 is still 16, giving
    // 144, and 144 / 8 is 18, giving 162.
    const struct {
        int32_t values;
        int32_t capacity;
    } steps[] = {{1, 16}, {16, 16}, {17, 32}, {128, 128}, {129, 144}, {145, 162}};
    for (const auto& step : steps) {
        while (list.Size() < step.values)
            AddReal(list.Size());
        EXPECT_EQ(list.Capacity(), step.capacity) << step.values << " values";
    }
}

TEST_F(DSListTest, InsertAcceptsIndexesFromZeroToCount)
{
    AddText("b");
    const struct {
        int32_t index;
        const char* text;
        bool accepted;
        const char* after;
    } cases[] = {
        {1, "c", true, "s:b s:c"},       // count appends
        {0, "a", true, "s:a s:b s:c"},   // the front moves everything up
        {4, "x", false, "s:a s:b s:c"},  // count + 1
        {-1, "x", false, "s:a s:b s:c"}, {2, "m", true, "s:a s:b s:m s:c"},
    };
    for (const auto& c : cases) {
        CTestValue v(c.text);
        EXPECT_EQ(list.Insert(c.index, v.Get()), c.accepted) << c.index;
        EXPECT_EQ(Describe(), c.after) << c.index;
    }
}

TEST_F(DSListTest, SetPastTheEndExtendsTheList)
{
    CTestValue v("five");
    // The list is empty, so slots 0 to 4 are filled with the real 0 when the text goes in at 5.
    EXPECT_TRUE(list.Set(5, v.Get()));
    EXPECT_EQ(Describe(), "r:0 r:0 r:0 r:0 r:0 s:five");
    EXPECT_FALSE(list.Set(-1, v.Get()));

    // With a destination: the previous value comes back, the new one is stored.
    CTestValue previous(99.0), next("new");
    EXPECT_TRUE(list.Set(5, next.Get(), previous.Ptr()));
    EXPECT_EQ(DescribeValue(previous.Get()), "s:five");
    EXPECT_EQ(DescribeValue(list.Get(5)), "s:new");

    // Slots emptied by Clear join an extension as the real 0 too.
    list.Clear();
    EXPECT_TRUE(list.Set(2, v.Get()));
    EXPECT_EQ(Describe(), "r:0 r:0 s:five");

    // A value of the list itself may be stored into another slot, even while the block grows.
    EXPECT_TRUE(list.Set(40, list.Get(2)));
    // Index 40 needs a larger block, which can invalidate the pointer passed in, so the value must
    // be taken before the old block goes.
    EXPECT_EQ(DescribeValue(list.Get(40)), "s:five");
    EXPECT_TRUE(list.Set(2, list.Get(2)));
    EXPECT_EQ(DescribeValue(list.Get(2)), "s:five");
}

TEST_F(DSListTest, DeleteAndReplaceStayWithinTheList)
{
    AddText("a");
    AddText("b");
    AddText("c");
    EXPECT_FALSE(list.Delete(3));
    EXPECT_FALSE(list.Delete(-1));
    EXPECT_TRUE(list.Delete(2));  // the last: nothing moves
    EXPECT_EQ(Describe(), "s:a s:b");
    EXPECT_TRUE(list.Delete(0));
    EXPECT_EQ(Describe(), "s:b");
    // The vacated slots hold the real 0, nothing of the deleted texts.
    EXPECT_EQ(list.Slots()[1].kind, static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(list.Slots()[1].bits, 0u);

    CTestValue z("z");
    // Replace takes existing indexes only; Set would have extended the list at the same index 1.
    EXPECT_FALSE(list.Replace(1, z.Get()));
    EXPECT_TRUE(list.Replace(0, z.Get()));
    EXPECT_EQ(Describe(), "s:z");
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

TEST_F(DSListTest, SortOrdersRealsBeforeStrings)
{
    AddReal(2);
    AddText("b");
    AddReal(1);
    AddText("a");
    // Reals lead here, the reverse of the grid's row sort, where ascending order starts with the
    // strings.
    list.Sort(true);
    EXPECT_EQ(Describe(), "r:1 r:2 s:a s:b");
    list.Sort(false);
    EXPECT_EQ(Describe(), "s:b s:a r:2 r:1");
}

TEST_F(DSListTest, SortKeepsEqualValuesAscendingAndReversesThemDescending)
{
    // Equal within the container precision, told apart by their bits.
    AddReal(1.0);
    AddReal(1.0000000001);
    AddReal(0.5);
    list.Sort(true);
    EXPECT_EQ(list.Get(0)->real, 0.5);
    EXPECT_EQ(list.Get(1)->real, 1.0);
    EXPECT_EQ(list.Get(2)->real, 1.0000000001);
    // The equal pair changes places too, so descending is the ascending order read backwards, not
    // a stable sort with the comparison reversed.
    list.Sort(false);
    EXPECT_EQ(list.Get(0)->real, 1.0000000001);
    EXPECT_EQ(list.Get(1)->real, 1.0);
    EXPECT_EQ(list.Get(2)->real, 0.5);
}

TEST_F(DSListTest, FindIndexComparesWithinThePrecision)
{
    AddText("0.1");
    AddReal(0.1000000001);
    AddReal(0.1);
    CTestValue needle(0.1), text("0.1"), absent(0.2);
    // Index 1 differs by 1e-10 and still matches first, ahead of the exact 0.1 at index 2; the
    // text at 0 is passed over because its kind differs.
    EXPECT_EQ(list.FindIndex(needle.Get()), 1);
    EXPECT_EQ(list.FindIndex(text.Get()), 0);
    EXPECT_EQ(list.FindIndex(absent.Get()), -1);
}

TEST_F(DSListTest, ShuffleIsAPermutationReproducibleFromTheSeed)
{
    const auto shuffled = [this](int32_t seed) {
        list.Clear();
        for (int i = 0; i < 20; ++i)
            AddReal(i);
        Random_Seed(seed);
        list.Shuffle();
        std::vector<double> order;
        for (int32_t i = 0; i < list.Size(); ++i)
            order.push_back(list.Get(i)->real);
        return order;
    };
    const std::vector<double> first = shuffled(1234);
    EXPECT_EQ(shuffled(1234), first);
    EXPECT_NE(shuffled(99), first);
    std::vector<double> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[i], i);

    // An empty list draws nothing.
    list.Clear();
    Random_Seed(7);
    list.Shuffle();
    // Shuffling nothing must not consume a random number, or later draws from the same seed would
    // shift.
    const uint32_t next = Random_Next();
    Random_Seed(7);
    EXPECT_EQ(Random_Next(), next);
}

TEST_F(DSListTest, CopyHoldsItsOwnTextsAndArrays)
{
    CTestValue array;
    CTestValue::MakeArray(&array, {4, 5});
    AddText("kept");
    list.Add(array.Get());
    {
        CDS_List copy;
        copy.CopyFrom(&list);
        list.Clear();
        ASSERT_EQ(copy.Size(), 2);
        EXPECT_EQ(DescribeValue(copy.Get(0)), "s:kept");
        // The array is shared, the same record in both, while the text has to outlive the clearing
        // of its source.
        EXPECT_EQ(copy.Get(1)->array, array.Get()->array);
        copy.CopyFrom(nullptr);
        EXPECT_TRUE(copy.Empty());
    }
}

}  // namespace
