#include "Support/Support_Array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Objects that log their destruction, deleted through a base pointer as the engine's tables do.
struct CBase {
    virtual ~CBase() = default;
};

struct CLogged : CBase {
    CLogged(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    ~CLogged() override { m_log->push_back(m_id); }
    std::vector<int>* m_log;
    int m_id;
};

class ArrayTest : public testing::Test {
protected:
    void SetUp() override { m_baseline = MemoryManager::TotalUsed(); }
    int64_t Used() const { return MemoryManager::TotalUsed() - m_baseline; }

    std::vector<int> deleted;
    int64_t m_baseline = 0;
};

struct Record {
    int32_t a;
    double b;
};

TEST_F(ArrayTest, ClassArrayOwnsItsObjects)
{
    {
        cARRAY_CLASS<CBase> array;
        ASSERT_TRUE(array.SetLength(3));
        EXPECT_EQ(array.Get(2), nullptr);  // new slots are null
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(array.Set(i, new CLogged(&deleted, i)));
        CBase* first = array.Get(0);
        EXPECT_TRUE(array.SetLength(3));  // the same length changes nothing
        EXPECT_EQ(array.Get(0), first);

        // DeleteAt deletes one object, closes the gap and keeps the count.
        EXPECT_TRUE(array.DeleteAt(0));
        EXPECT_EQ(deleted, (std::vector<int>{0}));
        EXPECT_EQ(array.Count(), 3);
        EXPECT_EQ(static_cast<CLogged*>(array.Get(0))->m_id, 1);
        EXPECT_EQ(array.Get(2), nullptr);
        EXPECT_FALSE(array.DeleteAt(3));
        EXPECT_FALSE(array.DeleteAt(-1));

        EXPECT_TRUE(array.SetLength(0));
        EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));  // each once, the null slot skipped
        EXPECT_EQ(array.Count(), 0);
        EXPECT_EQ(array.Items(), nullptr);

        array.SetLength(1);
        array.Set(0, new CLogged(&deleted, 7));
    }  // the destructor releases what is left
    EXPECT_EQ(deleted.back(), 7);
    EXPECT_EQ(Used(), 0);
}

TEST_F(ArrayTest, IndexesOutsideTheArrayAreRefused)
{
    cARRAY_CLASS_NO_DELETE<int> array;
    int values[4] = {10, 20, 30, 40};
    EXPECT_EQ(array.Get(0), nullptr);
    EXPECT_FALSE(array.Set(0, &values[0]));
    EXPECT_FALSE(array.SetLength(-1));

    EXPECT_TRUE(array.Insert(0, &values[1]));  // index count appends
    EXPECT_TRUE(array.Insert(0, &values[0]));  // index 0 moves everything up
    EXPECT_TRUE(array.Insert(2, &values[3]));
    EXPECT_TRUE(array.Insert(2, &values[2]));
    EXPECT_FALSE(array.Insert(5, &values[0]));
    EXPECT_FALSE(array.Insert(-1, &values[0]));
    ASSERT_EQ(array.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(array.Get(i), &values[i]);
    EXPECT_EQ(array.Get(4), nullptr);
    EXPECT_EQ(array.Get(-1), nullptr);
    EXPECT_FALSE(array.Set(4, &values[0]));
    EXPECT_FALSE(array.Set(-1, &values[0]));
    array.SetLength(0);
    EXPECT_EQ(values[0], 10);  // borrowed pointers are left alone
}

TEST_F(ArrayTest, SlotsDroppedAndRegainedComeBackZero)
{
    // The memory manager keeps a block when it is asked to shrink it, so the old bytes are still
    // there when the array grows again; the array must clear them.
    cARRAY_STRUCTURE<Record> array;
    array.SetLength(4);
    for (int i = 0; i < 4; ++i)
        array.Set(i, Record{i + 1, 0.5 * i});
    array.SetLength(2);
    array.SetLength(4);
    EXPECT_EQ(array.Get(1).a, 2);
    EXPECT_EQ(array.Get(2).a, 0);
    EXPECT_EQ(array.Get(3).b, 0.0);
}

TEST_F(ArrayTest, StructureRemoveAtShortensTheArray)
{
    cARRAY_STRUCTURE<Record> array;
    for (int i = 0; i < 4; ++i)
        array.Insert(i, Record{i, 0.0});
    EXPECT_TRUE(array.RemoveAt(3));  // the last one: nothing moves
    ASSERT_EQ(array.Count(), 3);
    EXPECT_EQ(array.Get(2).a, 2);
    EXPECT_TRUE(array.RemoveAt(0));
    ASSERT_EQ(array.Count(), 2);
    EXPECT_EQ(array.GetPtr(0)->a, 1);
    EXPECT_EQ(array.GetPtr(1)->a, 2);
    EXPECT_EQ(array.GetPtr(2), nullptr);
    EXPECT_FALSE(array.RemoveAt(2));
    EXPECT_TRUE(array.RemoveAt(1));
    EXPECT_TRUE(array.RemoveAt(0));
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Items(), nullptr);
    EXPECT_EQ(Used(), 0);
}

TEST_F(ArrayTest, MemoryArrayFreesOnlyItsOwnBlocks)
{
    // A text inside a larger image (as in the game data), not a block of the memory manager.
    static char image[64] = {};
    char* literal = image + 32;
    std::strcpy(literal, "foreign");
    {
        cARRAY_MEMORY<char> array;
        array.Insert(0, MEM_STRDUP("first"));
        array.Insert(1, literal);
        array.Insert(2, MEM_STRDUP("third"));
        EXPECT_TRUE(array.RemoveAt(0));
        ASSERT_EQ(array.Count(), 2);
        EXPECT_EQ(array.Get(0), literal);
        EXPECT_STREQ(array.Get(1), "third");
    }  // destruction frees "third" and leaves the literal alone
    EXPECT_STREQ(literal, "foreign");
    EXPECT_EQ(Used(), 0);
}

}  // namespace
