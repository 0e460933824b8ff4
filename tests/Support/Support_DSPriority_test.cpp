/*
 * Exercises a priority queue of script values through its public calls: filling it, taking the
 * lowest or highest entry, editing by value, and copying. The fixture's helpers wrap each C++
 * argument in a temporary value, hand it to the queue, and turn results into short texts that the
 * tests compare. Expectations on slot indices rely on entries being appended in the order they
 * were added. Ownership is checked as well, through array reference counts and entries left behind
 * for the destructor.
 */
#include "Support/Support_DSPriority.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/DSTestValue.h"

namespace {

// A queue filled from (value, priority) pairs; strings for values so copies and releases show
// under the leak checker.
class DSPriorityTest : public testing::Test {
protected:
    // Both wrappers are gone when this returns, so later reads of the entry work only if the queue
    // holds its own copy or reference.
    void AddReal(const char* value, double priority)
    {
        CTestValue v(value);
        CTestValue p(priority);
        queue.Add(v.Get(), p.Get());
    }
    void AddText(const char* value, const char* priority)
    {
        CTestValue v(value);
        CTestValue p(priority);
        queue.Add(v.Get(), p.Get());
    }
    // The entry leaves the queue and its value lands in a local, released on return; only the
    // description survives, "s:" before a text and "r:" before a real.
    std::string TakeMin()
    {
        CTestValue out;
        queue.DeleteMin(out.Ptr());
        return DescribeValue(out.Get());
    }
    std::string TakeMax()
    {
        CTestValue out;
        queue.DeleteMax(out.Ptr());
        return DescribeValue(out.Get());
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty queue, and
    // entries still held at the end go through its destructor.
    CDS_Priority queue;
};

TEST_F(DSPriorityTest, MinimumAndMaximumWithTies)
{
    AddReal("a", 3);
    AddReal("b", 1);
    AddReal("c", 1);
    AddReal("d", 5);

    EXPECT_EQ(DescribeValue(queue.FindMax()), "s:d");
    EXPECT_EQ(DescribeValue(queue.FindMin()), "s:b");  // the earlier of two equal priorities
    EXPECT_EQ(TakeMin(), "s:b");
    EXPECT_EQ(queue.Size(), 3);
    EXPECT_EQ(TakeMin(), "s:c");
    // With both 1s gone, a (3) and d (5) remain, so the maximum comes out as d and then a.
    EXPECT_EQ(TakeMax(), "s:d");
    EXPECT_EQ(TakeMax(), "s:a");
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.FindMin(), nullptr);
    EXPECT_EQ(queue.FindMax(), nullptr);
}

TEST_F(DSPriorityTest, PrioritiesEqualWithinPrecisionTieToTheEarliest)
{
    AddReal("first", 1.0);
    AddReal("second", 1.0000000001);
    // An exact comparison would pick third as minimum and second as maximum; the gaps of 1e-10
    // count as equal, so the first entry wins both searches.
    AddReal("third", 0.9999999999);
    EXPECT_EQ(DescribeValue(queue.FindMin()), "s:first");
    EXPECT_EQ(DescribeValue(queue.FindMax()), "s:first");
}

TEST_F(DSPriorityTest, EveryRealPriorityIsBelowEveryString)
{
    AddText("word", "a");
    AddReal("big", 1e30);
    AddText("later", "b");
    AddReal("small", -1e30);
    // Strings are ordered among themselves too: "b" beats "a", and the minimum reaches "word" only
    // after both reals are taken.
    EXPECT_EQ(DescribeValue(queue.FindMax()), "s:later");
    EXPECT_EQ(TakeMin(), "s:small");
    EXPECT_EQ(TakeMin(), "s:big");
    EXPECT_EQ(TakeMin(), "s:word");
}

TEST_F(DSPriorityTest, DeleteFromAnEmptyQueueGivesRealZeroAndReleasesTheDestination)
{
    CTestValue out("previous text");
    queue.DeleteMin(out.Ptr());
    EXPECT_EQ(DescribeValue(out.Get()), "r:0");
    CTestValue again("more text");
    queue.DeleteMax(again.Ptr());
    EXPECT_EQ(DescribeValue(again.Get()), "r:0");
}

TEST_F(DSPriorityTest, DeleteValueMovesTheLastEntryIntoItsPlace)
{
    AddReal("a", 1);
    AddReal("b", 2);
    AddReal("c", 3);
    CTestValue b("b");
    queue.DeleteValue(b.Get());
    ASSERT_EQ(queue.Size(), 2);
    // Slot 1 held b; c comes down from slot 2 and must bring its priority 3 along, or values and
    // priorities would no longer match.
    EXPECT_EQ(DescribeValue(queue.ValueAt(1)), "s:c");
    EXPECT_EQ(DescribeValue(queue.PriorityAt(1)), "r:3");

    CTestValue last("c");
    queue.DeleteValue(last.Get());  // the last entry is simply dropped
    ASSERT_EQ(queue.Size(), 1);
    EXPECT_EQ(DescribeValue(queue.ValueAt(0)), "s:a");
    EXPECT_EQ(queue.ValueAt(1), nullptr);

    CTestValue absent("zzz");
    queue.DeleteValue(absent.Get());
    EXPECT_EQ(queue.Size(), 1);
}

// Vacated slots must not keep a second reference to a moved text: refilling the queue and
// destroying it would release that text twice (caught by the address sanitizer).
TEST_F(DSPriorityTest, VacatedSlotsHoldNothingStale)
{
    for (int round = 0; round < 3; ++round) {
        AddReal("low", 1);
        AddReal("middle", 2);
        AddReal("high-priority-entry-with-a-long-text", 3);
        EXPECT_EQ(TakeMin(), "s:low");
        CTestValue middle("middle");
        // Each round removes entries by all three routes, going from 3 entries to 2, 1 and 0, so
        // the next round refills slots that were already used.
        queue.DeleteValue(middle.Get());
        EXPECT_EQ(queue.Size(), 1);
        EXPECT_EQ(TakeMax(), "s:high-priority-entry-with-a-long-text");
    }
    AddReal("kept", 4);
    EXPECT_EQ(DescribeValue(queue.FindMin()), "s:kept");
}

TEST_F(DSPriorityTest, ChangeAndFindPriorityUseTheFirstEqualValue)
{
    AddReal("x", 1);
    AddReal("y", 2);
    AddReal("x", 3);
    CTestValue x("x");
    CTestValue ten(10.0);
    queue.ChangePriority(x.Get(), ten.Get());
    EXPECT_EQ(DescribeValue(queue.FindPriority(x.Get())), "r:10");
    // Slot 2 is the second "x"; it keeps its 3 because only the match in slot 0 was changed.
    EXPECT_EQ(DescribeValue(queue.PriorityAt(2)), "r:3");
    EXPECT_EQ(DescribeValue(queue.FindMax()), "s:x");

    CTestValue absent("none");
    queue.ChangePriority(absent.Get(), ten.Get());
    EXPECT_EQ(queue.FindPriority(absent.Get()), nullptr);

    // A value's own priority slot given back as the new priority changes nothing.
    queue.ChangePriority(x.Get(), queue.FindPriority(x.Get()));
    EXPECT_EQ(DescribeValue(queue.FindPriority(x.Get())), "r:10");
}

// Adding an entry of the queue itself while the queue grows: the arguments live in the blocks
// that growth moves.
TEST_F(DSPriorityTest, AddingItsOwnEntryAcrossGrowth)
{
    for (int i = 0; i < 16; ++i)
        AddReal(("v" + std::to_string(i)).c_str(), i);
    // Value and priority come from different slots, 5 and 15, so the new entry in slot 16 must
    // read "v5" with 15, not a duplicate of one existing pair.
    queue.Add(queue.ValueAt(5), queue.PriorityAt(15));
    ASSERT_EQ(queue.Size(), 17);
    EXPECT_EQ(DescribeValue(queue.ValueAt(16)), "s:v5");
    EXPECT_EQ(DescribeValue(queue.PriorityAt(16)), "r:15");
}

TEST_F(DSPriorityTest, CopyIsIndependentAndNullClears)
{
    AddReal("a", 2);
    AddText("b", "p");
    CDS_Priority copy;
    copy.CopyFrom(&queue);
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    ASSERT_EQ(copy.Size(), 2);
    EXPECT_EQ(DescribeValue(copy.FindMax()), "s:b");
    EXPECT_EQ(DescribeValue(copy.FindMin()), "s:a");

    // Copying a queue onto itself must keep its entries; clearing the destination first would lose
    // them.
    copy.CopyFrom(&copy);
    EXPECT_EQ(copy.Size(), 2);
    copy.CopyFrom(nullptr);
    EXPECT_TRUE(copy.Empty());
    AddReal("after clear", 1);
    EXPECT_EQ(queue.Size(), 1);
}

TEST_F(DSPriorityTest, ArrayValuesShareTheirRecordUntilReleased)
{
    CTestValue array;
    CTestValue::MakeArray(&array, {1, 2, 3});
    ASSERT_NE(array.Get()->array, nullptr);
    const ScriptArray* record = array.Get()->array;
    CTestValue priority(1.0);
    queue.Add(array.Get(), priority.Get());
    queue.Add(array.Get(), priority.Get());
    // One reference belongs to the local array and one to each of the two queue entries; the
    // elements themselves are not duplicated.
    EXPECT_EQ(record->refCount, 3);

    CTestValue out;
    queue.DeleteMin(out.Ptr());
    EXPECT_EQ(out.Get()->array, record);
    EXPECT_EQ(record->refCount, 3);  // one in the queue, one taken out, the original
    queue.Clear();
    // Clearing drops the reference of the remaining entry, leaving those of the local array and
    // out, so the record is still valid to read here.
    EXPECT_EQ(record->refCount, 2);
}

}  // namespace
