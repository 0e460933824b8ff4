// Rows filled one element at a time keep their room between stores; rows made another way (a
// private copy of a shared array, a record read back) are exactly their length, and extending them
// must still grow them. Every element written reads back, and every block is given back.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Buffer/Buffer_Standard.h"
#include "Value/Code_ArrayRecord.h"
#include "Value/ValueTestSupport.h"

namespace {

using ArrayRowTest = ValueMemoryTest;

void StoreCell(ScriptValue* target, int32_t row, int32_t column, double x)
{
    const ScriptValue value = ScriptValue::Real(x);
    ScriptValue::SetElement(target, &value, row * ARRAY_ROW_STRIDE + column);
}

double At(ScriptValue* source, int32_t row, int32_t column)
{
    CValueHolder out;
    EXPECT_TRUE(ScriptValue::GetElement(out.get(), source, row * ARRAY_ROW_STRIDE + column));
    return out->real;
}

// Row r holds r * 1000 + c in columns 0..count - 1.
void FillInOrder(ScriptValue* target, int32_t rows, int32_t count)
{
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < count; ++c)
            StoreCell(target, r, c, r * 1000 + c);
}

// Extends every row from `from` to `to` in order, then checks all of them.
void ExtendAndCheck(ScriptValue* target, int32_t rows, int32_t from, int32_t to)
{
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = from; c < to; ++c)
            StoreCell(target, r, c, r * 1000 + c);
    ASSERT_EQ(target->array->rowCount, rows);
    for (int32_t r = 0; r < rows; ++r) {
        ASSERT_EQ(target->array->rows[r].length, to) << "row " << r;
        for (int32_t c = 0; c < to; ++c)
            ASSERT_EQ(At(target, r, c), r * 1000 + c) << "row " << r << " column " << c;
    }
}

TEST_F(ArrayRowTest, RowsFilledInOrderHoldEveryElement)
{
    CValueHolder a;
    FillInOrder(a.get(), 3, 37);
    ExtendAndCheck(a.get(), 3, 37, 300);
}

TEST_F(ArrayRowTest, APrivateCopyOfASharedArrayGrowsWhenExtended)
{
    CValueHolder a, b;
    FillInOrder(a.get(), 2, 37);  // rows with room past their length
    ScriptValue::Set(b.get(), a.get());
    StoreCell(b.get(), 0, 0, 0);  // b takes a copy whose rows are exactly 37 long
    ASSERT_NE(b->array, a->array);
    ExtendAndCheck(b.get(), 2, 37, 90);
    for (int32_t r = 0; r < 2; ++r)
        EXPECT_EQ(a->array->rows[r].length, 37);
}

TEST_F(ArrayRowTest, ARecordReadBackGrowsWhenExtended)
{
    CValueHolder a, back;
    FillInOrder(a.get(), 2, 37);
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    ScriptValue::Serialise(a.get(), &buffer);
    buffer.Seek(0, 0);
    ASSERT_TRUE(ScriptValue::Deserialise(back.get(), &buffer));
    ExtendAndCheck(back.get(), 2, 37, 90);
}

// Skipping ahead in a row with room leaves the skipped elements zero, also where the block held
// values before (a row is never shorter than what was written, so only fresh room is reused).
TEST_F(ArrayRowTest, ElementsSkippedInsideTheRoomReadZero)
{
    CValueHolder a;
    FillInOrder(a.get(), 1, 5);
    StoreCell(a.get(), 0, 7, 70);
    EXPECT_EQ(a->array->rows[0].length, 8);
    EXPECT_EQ(At(a.get(), 0, 5), 0);
    EXPECT_EQ(At(a.get(), 0, 6), 0);
    EXPECT_EQ(At(a.get(), 0, 7), 70);
}

// A row filled one element at a time far past the size at which its block is remapped rather than
// copied keeps every element, texts among them, and gives every block back.
TEST_F(ArrayRowTest, ALongRowFilledInOrderKeepsEveryElement)
{
    constexpr int32_t kLength = 20000;  // 320,000 bytes of elements
    CValueHolder a;
    for (int32_t c = 0; c < kLength; ++c) {
        if (c % 1000 == 7) {
            const ScriptValue text = ScriptValue::String(std::to_string(c).c_str());
            ScriptValue::SetElement(a.get(), &text, c);
            ScriptValue copy = text;
            ScriptValue::Free(&copy);
        } else {
            StoreCell(a.get(), 0, c, c);
        }
    }
    ASSERT_EQ(a->array->rows[0].length, kLength);
    for (int32_t c = 0; c < kLength; ++c) {
        const ScriptValue* element = ScriptValue::GetElementPtr(a.get(), c);
        ASSERT_NE(element, nullptr) << c;
        if (c % 1000 == 7)
            ASSERT_STREQ(element->text, std::to_string(c).c_str()) << c;
        else
            ASSERT_EQ(element->real, c) << c;
    }
}

// Truncating division by the row stride, as the packed index is defined, on both signs.
TEST(ArraySplitIndexTest, SplitsAsTruncatingDivision)
{
    struct Case {
        int32_t index, row, column;
    };
    const Case cases[] = {
        {0, 0, 0},
        {31999, 0, 31999},
        {32000, 1, 0},
        {64001, 2, 1},
        {INT32_MAX, 67108, 27647},
        {-1, 0, -1},
        {-31999, 0, -31999},
        {-32000, -1, 0},
        {-32001, -1, -1},
        {INT32_MIN, -67108, -27648},
    };
    for (const Case& c : cases) {
        int32_t row = 99, column = 99;
        ScriptArray_SplitIndex(c.index, &row, &column);
        EXPECT_EQ(row, c.row) << c.index;
        EXPECT_EQ(column, c.column) << c.index;
    }
}

}  // namespace
