/*
 * Checks CVariableList, a hash table from variable id to value whose 64 buckets are chains of
 * nodes, newest first. Writes create missing variables and lengthen arrays, reads of unset ones
 * follow the game option, and both reset the global g_ArrayBoundsError before they work. Nodes
 * come from a pool shared between lists, and clearing a list hands its nodes back to it. The tests
 * go through Read and SetReal for plain numbers and look at nodes directly where the structure
 * matters.
 */
#include "Variable/Variable_Main.h"

#include <gtest/gtest.h>

#include <iterator>

#include "Variable/VariableTestSupport.h"

namespace {

class VariableListTest : public VariableOptionsTest {
protected:
    // The result starts undefined, so a GetVar that wrote nothing would show. The tests read reals
    // through it, which need no ScriptValue::Free.
    ScriptValue Read(CVariableList& list, int32_t id, int32_t index, bool* ok = nullptr)
    {
        ScriptValue out = ScriptValue::Undefined();
        const bool result = list.GetVar(id, index, &out);
        if (ok != nullptr)
            *ok = result;
        return out;
    }
    // Index -1 means the variable as a whole; 0 and up mean an element of its array.
    void SetReal(CVariableList& list, int32_t id, int32_t index, double v)
    {
        const ScriptValue value = ScriptValue::Real(v);
        list.SetVar(id, index, &value);
    }

    CVariableList m_list;
};

// One setting of the option with the value and the answer an unset read must give under it.
struct UnsetCase {
    uint8_t option;
    double value;
    bool result;
};

TEST_F(VariableListTest, UnsetReadFollowsTheGameOption)
{
    const UnsetCase cases[] = {{0, 0.0, true}, {1, 12345678.9, false}};
    for (const UnsetCase& c : cases) {
        g_GameOptions.reportUnsetVariables = c.option;
        // Starts as the opposite of what is expected, so the check below can't pass unless Read
        // sets it.
        bool ok = !c.result;
        const ScriptValue out = Read(m_list, 100001, -1, &ok);
        EXPECT_EQ(out.kind, VALUE_REAL) << int(c.option);
        EXPECT_EQ(out.real, c.value) << int(c.option);
        EXPECT_EQ(ok, c.result) << int(c.option);
        // Reading an unset variable must not create it.
        EXPECT_FALSE(m_list.Exists(100001));
    }
}

TEST_F(VariableListTest, ReadsAndWritesClearTheBoundsFlagFirst)
{
    SetReal(m_list, 100002, -1, 4.0);
    // Raised by hand, as an earlier failed access would leave it. A stale flag must not make this
    // good read look like a failure.
    g_ArrayBoundsError.flag = true;
    bool ok = false;
    EXPECT_EQ(Read(m_list, 100002, -1, &ok).real, 4.0);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(g_ArrayBoundsError.flag);

    g_ArrayBoundsError.flag = true;
    SetReal(m_list, 100002, -1, 5.0);
    EXPECT_FALSE(g_ArrayBoundsError.flag);
}

TEST_F(VariableListTest, WritingElementFiveOfAMissingVariableMakesRowZeroOfSix)
{
    SetReal(m_list, 100005, 5, 7.0);
    ASSERT_TRUE(m_list.Exists(100005));
    const ScriptValue& v = m_list.Find(100005)->value;
    ASSERT_EQ(v.Kind(), VALUE_ARRAY);
    ASSERT_NE(v.array, nullptr);
    ASSERT_EQ(v.array->rowCount, 1);
    ASSERT_EQ(v.array->rows[0].length, 6);
    // The elements skipped by the write hold real 0, not undefined, so the row has no gaps.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v.array->rows[0].values[i].kind, VALUE_REAL);
        EXPECT_EQ(v.array->rows[0].values[i].real, 0.0);
    }
    EXPECT_EQ(v.array->rows[0].values[5].real, 7.0);

    bool ok = false;
    EXPECT_EQ(Read(m_list, 100005, 5, &ok).real, 7.0);
    EXPECT_TRUE(ok);
    // Past the row: real 0, false, the bounds record filled.
    EXPECT_EQ(Read(m_list, 100005, 6, &ok).real, 0.0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(g_ArrayBoundsError.flag);
}

TEST_F(VariableListTest, NodesOfOneBucketAreFoundWhateverTheirOrder)
{
    // 100003 and 100067 share bucket 35; the later one heads it.
    SetReal(m_list, 100003, -1, 1.0);
    SetReal(m_list, 100067, -1, 2.0);
    // A write to an id already present changes its node in place: the count stays 2 and 100067
    // stays at the head.
    SetReal(m_list, 100003, -1, 3.0);
    EXPECT_EQ(m_list.Count(), 2);
    ASSERT_NE(m_list.BucketHead(35), nullptr);
    EXPECT_EQ(m_list.BucketHead(35)->id, 100067);
    EXPECT_EQ(m_list.First()->id, 100067);
    EXPECT_EQ(Read(m_list, 100003, -1).real, 3.0);
    EXPECT_EQ(Read(m_list, 100067, -1).real, 2.0);
    // This is 100195, which also falls in bucket 35, so the search has to reach the end of the
    // chain to miss it.
    EXPECT_FALSE(m_list.Exists(100131 + 64));
}

// Every bucket's chain holds exactly the ids of that bucket, the most recently added first,
// and every id is found with its own value, whatever the count and whether the list was cleared.
TEST_F(VariableListTest, BucketChainsAndFindsHoldAcrossGrowthAndClear)
{
    // Ids 64 apart share a bucket; the first is alone in its own, so only its own chain finds it.
    const int32_t ids[] = {100010, 100003, 100067, 100004, 100131, 100005, 100003 + 192, 100068, 100006, 100195 + 64};
    // The second round runs on nodes that the clear has put back in the pool, so old links or
    // values left in them would show.
    for (int32_t round = 0; round < 2; ++round) {
        m_list.Clear();
        for (size_t count = 1; count <= std::size(ids); ++count) {
            SetReal(m_list, ids[count - 1], -1, static_cast<double>(count));
            ASSERT_EQ(m_list.Count(), static_cast<int32_t>(count));
            for (size_t k = 0; k < count; ++k) {
                ASSERT_NE(m_list.Find(ids[k]), nullptr) << count << " " << k;
                // Each id was written with its position counted from 1.
                EXPECT_EQ(m_list.Find(ids[k])->value.real, static_cast<double>(k + 1)) << count << " " << k;
            }
            // 100579 belongs to bucket 35 too but is never added.
            EXPECT_FALSE(m_list.Exists(100003 + 64 * 9)) << count;
            int32_t chained = 0;
            for (int32_t bucket = 0; bucket < CVariableList::BUCKETS; ++bucket) {
                // Walks the ids backwards from the newest, in step with the chain. With all ten
                // added, bucket 35 must give 100259, 100195, 100131, 100067 and 100003.
                size_t expected = count;
                for (const VariableNode* node = m_list.BucketHead(bucket); node != nullptr; node = node->bucketNext) {
                    ASSERT_GT(expected, 0u) << count << " bucket " << bucket;
                    // Steps back to the next older id of this bucket; the check after the loop
                    // fails if there was none.
                    do
                        --expected;
                    while (expected > 0 && CVariableList::BucketOf(ids[expected]) != bucket);
                    ASSERT_EQ(node->id, ids[expected]) << count << " bucket " << bucket;
                    ++chained;
                }
                // The chain has ended, so an older id still belonging to this bucket would be one
                // that the chain lost.
                while (expected > 0) {
                    --expected;
                    EXPECT_NE(CVariableList::BucketOf(ids[expected]), bucket) << count << " missing from " << bucket;
                }
            }
            // Together with the order checks, this shows that each node sits in exactly one chain.
            EXPECT_EQ(chained, m_list.Count());
        }
    }
}

// After a clear, the ids the list held before are absent until written again, whatever the
// count the list has grown back to; an empty list holds no id at all (0 included).
TEST_F(VariableListTest, IdsHeldBeforeAClearAreAbsentAfterIt)
{
    for (int32_t id : {0, -1, 100000})
        EXPECT_EQ(m_list.Find(id), nullptr) << id;
    const int32_t before[] = {100020, 100021, 100022, 100023, 100024};
    const int32_t after[] = {100030, 100031, 100032, 100033};
    // The list grows back to at most 4 variables after holding 5, so the new ones can't cover up
    // all leftovers of the old.
    for (size_t held = 0; held <= std::size(after); ++held) {
        m_list.Clear();
        for (int32_t id : before)
            SetReal(m_list, id, -1, 1);
        m_list.Clear();
        for (size_t k = 0; k < held; ++k)
            SetReal(m_list, after[k], -1, 2);
        for (int32_t id : before)
            EXPECT_EQ(m_list.Find(id), nullptr) << held << " " << id;
        for (size_t k = 0; k < held; ++k)
            EXPECT_EQ(m_list.Find(after[k])->value.real, 2.0) << held << " " << k;
    }
}

TEST_F(VariableListTest, CopyFromGivesTheCopyItsOwnArraysAndTexts)
{
    SetReal(m_list, 100010, 0, 1.0);
    SetReal(m_list, 100010, 1, 2.0);
    ScriptValue text = ScriptValue::String("hello");
    m_list.SetVar(100011, -1, &text);
    // The list keeps its own hold on the text, so the local value can be freed here and the text
    // is still read below.
    ScriptValue::Free(&text);

    CVariableList copy;
    SetReal(copy, 100099, -1, 9.0);  // replaced by the copy
    copy.CopyFrom(m_list);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_FALSE(copy.Exists(100099));

    const ScriptValue& source = m_list.Find(100010)->value;
    const ScriptValue& copied = copy.Find(100010)->value;
    EXPECT_NE(source.array, copied.array);
    // The owner must be the value in the copy; one taken over from the source would point into the
    // other list.
    EXPECT_EQ(copied.array->owner, &copied);

    SetReal(copy, 100010, 0, 42.0);
    EXPECT_EQ(Read(m_list, 100010, 0).real, 1.0);
    EXPECT_EQ(Read(copy, 100010, 0).real, 42.0);
    EXPECT_EQ(Read(copy, 100010, 1).real, 2.0);

    EXPECT_STREQ(copy.Find(100011)->value.text, "hello");
    // Equal texts at different addresses, so freeing one list leaves the other's text alone.
    EXPECT_NE(copy.Find(100011)->value.text, m_list.Find(100011)->value.text);

    // Clearing the target first, as a copy from another list may, would lose the contents here.
    copy.CopyFrom(copy);  // onto itself: unchanged
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(Read(copy, 100010, 0).real, 42.0);
}

TEST_F(VariableListTest, ClearedNodesAreReusedLastFreedFirst)
{
    // Nodes left by other tests would spoil the exact pool counts below.
    Variable_FreeNodePool();
    for (int32_t id = 100020; id < 100030; ++id)
        SetReal(m_list, id, -1, id);
    ScriptValue text = ScriptValue::String("freed with the list");
    m_list.SetVar(100030, -1, &text);
    ScriptValue::Free(&text);

    // The nodes are freed from the newest; the oldest, freed last, is the first reused.
    VariableNode* lastFreed = m_list.Find(100020);
    m_list.Clear();
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_EQ(m_list.First(), nullptr);
    EXPECT_FALSE(m_list.Exists(100025));
    // Ten numbers and one text, each in a node of its own.
    EXPECT_EQ(Variable_NodePoolCount(), 11);

    CVariableList other;
    VariableNode* reused = other.FindOrAdd(100040);
    EXPECT_EQ(Variable_NodePoolCount(), 10);
    EXPECT_EQ(reused, lastFreed);
    EXPECT_EQ(reused->id, 100040);
    EXPECT_EQ(reused->value.kind, VALUE_REAL);
    // The node last held 100020, so reuse has to reset the value as well as the id.
    EXPECT_EQ(reused->value.real, 0.0);

    // Frees the ten spare nodes; the one in use by the other list is not in the pool.
    Variable_FreeNodePool();
    EXPECT_EQ(Variable_NodePoolCount(), 0);
}

}  // namespace
