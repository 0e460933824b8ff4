/*
 * Runs CDS_Stack and CDS_Queue through growth, copying, removal and clearing, and checks both the
 * values that come out and the memory that stays taken. One fixture owns a stack and a queue; its
 * helpers wrap strings in temporary CTestValue objects and turn results into short texts such as
 * "s:v16" or "none". SetUp records the memory in use, the test fills and drains the containers,
 * and TearDown clears them and accepts just their slot blocks as the difference. A string or array
 * that stays behind therefore fails the test that left it.
 */
#include "Support/Support_DSQueue.h"
#include "Support/Support_DSStack.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/MemoryManager.h"
#include "Support/DSTestValue.h"

namespace {

// Stack and queue share the slot mechanics; every test checks that no block stays behind.
class DSStackQueueTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    void TearDown() override
    {
        // Clear must run before the count: it releases the values and keeps the blocks, so the
        // difference is exactly capacity times slot size. The containers exist before SetUp runs,
        // so the sum also relies on a new container holding no block yet.
        stack.Clear();
        queue.Clear();
        EXPECT_EQ(MemoryManager::TotalUsed() - m_baseline, TakenSlotBlocks());
    }
    // The slot blocks stay with their containers until these are destroyed.
    int64_t TakenSlotBlocks() const
    {
        return static_cast<int64_t>(stack.Capacity() + queue.Capacity()) * static_cast<int64_t>(sizeof(ScriptValue));
    }

    void Push(const std::string& text)
    {
        CTestValue v(text);
        // The temporary v dies on return, so the slot has to keep the string alive by itself. A
        // failed ASSERT leaves this helper, not the calling test.
        ASSERT_TRUE(stack.Push(v.Get()));
    }
    void Enqueue(const std::string& text)
    {
        CTestValue v(text);
        ASSERT_TRUE(queue.Enqueue(v.Get()));
    }
    std::string Pop()
    {
        CTestValue out(-1.0);
        return stack.Pop(out.Ptr()) ? DescribeValue(out.Get()) : "none";
    }
    std::string Dequeue()
    {
        CTestValue out(-1.0);
        return queue.Dequeue(out.Ptr()) ? DescribeValue(out.Get()) : "none";
    }
    // Every slot outside the live range is the real 0 or undefined: no text or array left behind.
    static bool NothingStaleOutside(const ScriptValue* slots, int32_t capacity, int32_t from, int32_t to)
    {
        for (int32_t i = 0; i < capacity; ++i) {
            if (i >= from && i < to)
                continue;
            const uint32_t kind = slots[i].Kind();
            // The payload is compared as well as the kind: a slot marked real that still carries
            // old bits counts as stale.
            if ((kind != VALUE_REAL && kind != VALUE_UNDEFINED) || slots[i].bits != 0)
                return false;
        }
        return true;
    }

    CDS_Stack stack;
    CDS_Queue queue;
    int64_t m_baseline = 0;
};

TEST_F(DSStackQueueTest, StackGrowsSixteenSlotsAtATimeAndPopsNewestFirst)
{
    for (int i = 0; i < 16; ++i)
        Push("v" + std::to_string(i));
    EXPECT_EQ(stack.Capacity(), 16);
    // Sixteen pushes fill the first block exactly, so this one has to grow it to 32 slots.
    Push("v16");
    EXPECT_EQ(stack.Capacity(), 32);
    EXPECT_EQ(stack.Size(), 17);
    EXPECT_EQ(DescribeValue(stack.Top()), "s:v16");

    EXPECT_EQ(Pop(), "s:v16");
    EXPECT_EQ(Pop(), "s:v15");
    // Two pops leave 15 live values, so slots 15 to 31 are examined, among them the two just
    // popped.
    EXPECT_TRUE(NothingStaleOutside(stack.Slots(), stack.Capacity(), 0, stack.Size()));

    stack.Clear();
    EXPECT_TRUE(stack.Empty());
    EXPECT_EQ(stack.Capacity(), 32);  // Clear keeps the block for the next pushes
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(Pop(), "none");
    // The 5 would show if a failing Pop wrote to its output.
    CTestValue untouched(5.0);
    EXPECT_FALSE(stack.Pop(untouched.Ptr()));
    EXPECT_EQ(DescribeValue(untouched.Get()), "r:5");
}

TEST_F(DSStackQueueTest, StackCopyIsIndependent)
{
    Push("a");
    Push("b");
    {
        CDS_Stack copy;
        copy.CopyFrom(&stack);
        // The source drops "b" and reuses that slot for "c"; a copy sharing the block would now
        // show "c" on top.
        EXPECT_EQ(Pop(), "s:b");
        Push("c");
        EXPECT_EQ(copy.Size(), 2);
        EXPECT_EQ(DescribeValue(copy.Top()), "s:b");
        copy.CopyFrom(&copy);  // itself: nothing changes
        EXPECT_EQ(copy.Size(), 2);
        copy.CopyFrom(nullptr);
        EXPECT_TRUE(copy.Empty());
    }
    EXPECT_EQ(Pop(), "s:c");
    EXPECT_EQ(Pop(), "s:a");
}

TEST_F(DSStackQueueTest, ValuesOfEveryKindSurviveTheTrip)
{
    CTestValue array;
    CTestValue::MakeArray(&array, {1, 2, 3});
    ScriptValue int64Value = ScriptValue::Real(0);
    int64Value.kind = VALUE_INT64;
    int64Value.i64 = -1234567890123LL;
    CTestValue real(2.5), text("text"), undefined;
    const ScriptValue* values[] = {real.Get(), text.Get(), array.Get(), undefined.Get(), &int64Value};

    for (const ScriptValue* v : values) {
        stack.Push(v);
        queue.Enqueue(v);
    }
    stack.Push(stack.Top());  // a value of the stack's own block, while the block grows
    // Twenty more copies of the head take the queue from 5 to 25 entries, each passed in as a
    // pointer into the queue's own slots.
    for (int i = 0; i < 20; ++i)
        queue.Enqueue(queue.Head());

    CTestValue out;
    // Two int64 values come first: the pushed one and its duplicate made from Top.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(stack.Pop(out.Ptr()));
        EXPECT_EQ(out.Get()->Kind(), VALUE_INT64);
        EXPECT_EQ(out.Get()->i64, int64Value.i64);
    }
    ASSERT_TRUE(stack.Pop(out.Ptr()));
    EXPECT_EQ(out.Get()->Kind(), VALUE_UNDEFINED);
    ASSERT_TRUE(stack.Pop(out.Ptr()));
    ASSERT_EQ(out.Get()->Kind(), VALUE_ARRAY);
    EXPECT_EQ(out.Get()->array, array.Get()->array);  // arrays are shared, not duplicated
    ASSERT_TRUE(stack.Pop(out.Ptr()));
    EXPECT_EQ(DescribeValue(out.Get()), "s:text");
    ASSERT_TRUE(stack.Pop(out.Ptr()));
    EXPECT_EQ(DescribeValue(out.Get()), "r:2.5");
    EXPECT_TRUE(stack.Empty());

    // The queue returns the oldest first. Three of its 25 entries are taken here; the other 22 are
    // left for TearDown to clear.
    ASSERT_TRUE(queue.Dequeue(out.Ptr()));
    EXPECT_EQ(DescribeValue(out.Get()), "r:2.5");
    ASSERT_TRUE(queue.Dequeue(out.Ptr()));
    EXPECT_EQ(DescribeValue(out.Get()), "s:text");
    ASSERT_TRUE(queue.Dequeue(out.Ptr()));
    ASSERT_EQ(out.Get()->Kind(), VALUE_ARRAY);
    EXPECT_EQ(out.Get()->array, array.Get()->array);  // arrays are shared, not duplicated
}

TEST_F(DSStackQueueTest, QueueCompactsOnceMostOfItLiesBehindTheHead)
{
    for (int i = 0; i < 40; ++i)
        Enqueue("v" + std::to_string(i));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Dequeue(), "s:v" + std::to_string(i));
    EXPECT_EQ(queue.HeadIndex(), 20);  // 20 is not above 40 / 2
    EXPECT_EQ(Dequeue(), "s:v20");     // the 21st compacts, its value intact
    EXPECT_EQ(queue.HeadIndex(), 0);
    EXPECT_EQ(queue.TailIndex(), 19);
    EXPECT_EQ(queue.Size(), 19);
    EXPECT_EQ(DescribeValue(queue.Head()), "s:v21");
    EXPECT_EQ(DescribeValue(queue.Tail()), "s:v39");
    EXPECT_TRUE(NothingStaleOutside(queue.Slots(), queue.Capacity(), 0, 19));
    for (int i = 21; i < 40; ++i)
        EXPECT_EQ(Dequeue(), "s:v" + std::to_string(i));
    EXPECT_EQ(Dequeue(), "none");
    EXPECT_EQ(queue.Head(), nullptr);
    EXPECT_EQ(queue.Tail(), nullptr);
}

TEST_F(DSStackQueueTest, QueueCopyKeepsLayoutAndOrder)
{
    for (int i = 0; i < 16; ++i)
        Enqueue("v" + std::to_string(i));
    EXPECT_EQ(Dequeue(), "s:v0");
    CDS_Queue copy;
    copy.CopyFrom(&queue);
    EXPECT_EQ(copy.HeadIndex(), 1);
    EXPECT_EQ(copy.TailIndex(), 16);
    EXPECT_EQ(copy.Capacity(), queue.Capacity());
    // Clearing the source first proves that the copy holds its strings on its own.
    queue.Clear();
    EXPECT_EQ(queue.HeadIndex(), 0);
    EXPECT_EQ(queue.TailIndex(), 0);
    for (int i = 1; i < 16; ++i) {
        CTestValue out;
        ASSERT_TRUE(copy.Dequeue(out.Ptr()));
        EXPECT_EQ(DescribeValue(out.Get()), "s:v" + std::to_string(i));
    }
    EXPECT_TRUE(copy.Empty());
}

}  // namespace
