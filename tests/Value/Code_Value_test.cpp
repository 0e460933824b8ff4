/*
 * Exercises how script values are freed, copied and stored, and how several values share one array
 * record. A record counts its references and remembers the address of one value as its owner. The
 * owner writes in place, while another holder of a shared record first gets a copy; a record whose
 * owner was freed is adopted by a value it is later read through. Tests therefore depend on which
 * value each call goes through and in what order. The fixture turns any leaked text or record into
 * a failure.
 */
#include "Value/Code_Value.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Value/ValueTestSupport.h"
#include "Platform/MemoryManager.h"

namespace {

using ValueTest = ValueMemoryTest;

TEST_F(ValueTest, FreeLeavesTheWholeKindWordUndefinedAndThePayloadClear)
{
    CValueHolder array;
    FillRows(array.get(), {{1}});
    ScriptValue tagged = ScriptValue::Real(7);
    tagged.kind |= VALUE_TAG_MAP;
    ScriptValue int32 = ScriptValue::Undefined();
    int32.kind = VALUE_INT32;
    int32.bits = 0xFFFFFFFF00000005ull;  // stale high half
    ScriptValue pointer = ScriptValue::Undefined();
    pointer.kind = VALUE_PTR;
    // The pointer leads to a local variable, so Free may clear it but must not release what it
    // points to.
    pointer.ptr = &tagged;

    ScriptValue values[] = {ScriptValue::Real(2.5),
                            ScriptValue::Undefined(),
                            ScriptValue::String("text"),
                            tagged,
                            int32,
                            pointer,
                            array.value};
    // A plain struct copy does not count itself. With the count at 2, Free in the loop takes it to
    // 1 and the holder's destructor takes it to 0; without this line the record would be released
    // twice.
    ++array->array->refCount;  // the copy in the table holds a reference of its own
    for (ScriptValue& v : values) {
        v.flags = 0x1234;
        ScriptValue::Free(&v);
        EXPECT_EQ(v.kind, static_cast<uint32_t>(VALUE_UNDEFINED));
        EXPECT_EQ(v.bits, 0u);
        EXPECT_EQ(v.flags, 0x1234u) << "the holder's word is not the value's";
    }
}

TEST_F(ValueTest, CopyReusesAStringDestinationsBlockOnlyWhenItIsLargeEnough)
{
    CValueHolder dst(ScriptValue::String("a long enough text"));
    const char* block = dst->text;
    CValueHolder shorter(ScriptValue::String("short"));
    // The block was made for 18 characters and "short" needs 5, so the text is written over the
    // old one and the pointer stays the same.
    ScriptValue::Copy(dst.get(), shorter.get());
    EXPECT_EQ(dst->text, block);
    EXPECT_STREQ(dst->text, "short");

    CValueHolder longer(ScriptValue::String("a text longer than the block it would go into"));
    ScriptValue::Copy(dst.get(), longer.get());
    // Equal texts must still live in separate blocks, because each holder frees its own.
    EXPECT_NE(dst->text, longer->text);
    EXPECT_STREQ(dst->text, longer->text);

    CValueHolder empty(ScriptValue::String(nullptr));
    // A null text leaves nothing to store, yet the block dst had must still be given back; the
    // fixture would notice if it were not.
    ScriptValue::Copy(dst.get(), empty.get());
    EXPECT_EQ(dst->text, nullptr);
}

TEST_F(ValueTest, CopyNeverReadsANonStringDestinationAsText)
{
    // Each destination's payload would be a wild pointer if read as a text.
    const uint32_t kinds[] = {VALUE_REAL, VALUE_UNDEFINED, VALUE_INT64, VALUE_PTR, VALUE_REAL | VALUE_TAG_LIST};
    CValueHolder text(ScriptValue::String("copied"));
    for (uint32_t kind : kinds) {
        ScriptValue dst;
        dst.bits = 0x0000DEADBEEF0000ull;
        dst.kind = kind;
        ScriptValue::Copy(&dst, text.get());
        EXPECT_STREQ(dst.text, "copied");
        ScriptValue::Free(&dst);
    }
}

TEST_F(ValueTest, CopyOfANonStringOverAStringReleasesTheText)
{
    ScriptValue dst = ScriptValue::String("goes away");
    const ScriptValue real = ScriptValue::Real(3);
    // From here dst holds a plain real, so no Free follows. If Copy only overwrote the payload,
    // the text's block would be lost.
    ScriptValue::Copy(&dst, &real);
    EXPECT_EQ(dst.kind, static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(dst.real, 3.0);  // the fixture's memory check sees the text freed
}

TEST_F(ValueTest, CopyKeepsTagsAndThePayload)
{
    ScriptValue tagged = ScriptValue::Real(4);
    tagged.kind |= VALUE_TAG_LIST;
    ScriptValue int64 = ScriptValue::Undefined();
    int64.kind = VALUE_INT64;
    // The value needs more than 32 bits, so a copy of just the low word would show up in the
    // comparison of bits.
    int64.i64 = -(int64_t{1} << 40);
    for (const ScriptValue& src : {tagged, int64}) {
        ScriptValue dst = ScriptValue::Undefined();
        ScriptValue::Copy(&dst, &src);
        EXPECT_EQ(dst.kind, src.kind);
        EXPECT_EQ(dst.bits, src.bits);
    }
}

TEST_F(ValueTest, SetIntoItselfAndFromInsideItsOwnArrayIsSafe)
{
    CValueHolder v(ScriptValue::String("same"));
    // Source and destination are the same text here; releasing the destination first would leave
    // nothing to copy.
    ScriptValue::Set(v.get(), v.get());
    EXPECT_STREQ(v->text, "same");

    // a = a[0], where a[0] lives in the record that releasing a frees.
    CValueHolder a;
    const ScriptValue element = ScriptValue::String("inner");
    ScriptValue::SetElement(a.get(), &element, 0);
    // The source pointer leads into a's own record. Set has to secure the text before it drops the
    // last reference to that record, otherwise it would read freed memory.
    ScriptValue::Set(a.get(), ScriptValue::GetElementPtr(a.get(), 0));
    EXPECT_EQ(a->Kind(), static_cast<uint32_t>(VALUE_STRING));
    EXPECT_STREQ(a->text, "inner");
    // Free needs a value it may change, so the constant is released through a copy holding the
    // same text pointer. The array stored a text of its own, and element must not be used after
    // this.
    ScriptValue copy = element;
    ScriptValue::Free(&copy);
}

TEST_F(ValueTest, CopyUntaggedClearsOnlyTheTagByte)
{
    ScriptValue src = ScriptValue::Real(9);
    src.flags = 77;
    src.kind = VALUE_TAG_MAP | VALUE_TAG_LIST | VALUE_REAL;
    ScriptValue dst = ScriptValue::Undefined();
    ScriptValue::CopyUntagged(&dst, &src);
    EXPECT_EQ(dst.kind, static_cast<uint32_t>(VALUE_REAL));
    // The flags word travels with the value here, whereas Free leaves the flags of the value it
    // clears as they were.
    EXPECT_EQ(dst.flags, 77u);
    EXPECT_EQ(dst.real, 9.0);
}

// ---------------------------------------------------------------------------------------------
// Arrays: sharing, ownership and copy-on-write

double RealAt(ScriptValue* array, int32_t index)
{
    ScriptValue out = ScriptValue::Undefined();
    // Reading is not neutral: GetElement makes the array value the owner of a record that has
    // none, so a call to this helper can decide whether a later store copies.
    EXPECT_TRUE(ScriptValue::GetElement(&out, array, index));
    // The number is taken out before Free, which clears the payload.
    const double x = out.real;
    ScriptValue::Free(&out);
    return x;
}

void StoreElement(ScriptValue* target, int32_t index, double x)
{
    const ScriptValue value = ScriptValue::Real(x);
    // Whether this lands in place or in a fresh copy depends on target: its address is compared
    // with the record's owner.
    ScriptValue::SetElement(target, &value, index);
}

TEST_F(ValueTest, AWriteThroughANonOwnerCopiesTheSharedRecord)
{
    CValueHolder a, b;
    StoreElement(a.get(), 0, 1);
    ScriptArray* record = a->array;
    EXPECT_EQ(record->owner, a.get());
    // Sharing only raises the count from 1 to 2; the owner is still a.
    ScriptValue::Set(b.get(), a.get());
    EXPECT_EQ(b->array, record);
    EXPECT_EQ(record->refCount, 2);

    StoreElement(b.get(), 0, 9);  // b is not the owner and the record is shared: b gets its own
    EXPECT_NE(b->array, record);
    EXPECT_EQ(b->array->owner, b.get());
    // By moving to its own record b gave up its reference to the old one, so a is again the sole
    // holder.
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(RealAt(a.get(), 0), 1);
    EXPECT_EQ(RealAt(b.get(), 0), 9);

    StoreElement(a.get(), 0, 5);
    EXPECT_EQ(RealAt(a.get(), 0), 5);
    EXPECT_EQ(RealAt(b.get(), 0), 9);
}

TEST_F(ValueTest, TheOwnerWritesInPlaceAndTheOtherHoldersSeeIt)
{
    CValueHolder a, b;
    StoreElement(a.get(), 0, 1);
    ScriptValue::Set(b.get(), a.get());
    // The store goes through the owner, so no copy is made even though the count is 2. b then
    // reads 2 although nothing was written through it.
    StoreElement(a.get(), 0, 2);
    EXPECT_EQ(a->array, b->array);
    EXPECT_EQ(RealAt(b.get(), 0), 2);
}

TEST_F(ValueTest, FreeingTheOwnerKeepsTheRecordForTheOthersWhoAdoptIt)
{
    ScriptValue a = ScriptValue::Undefined();
    CValueHolder b, c;
    StoreElement(&a, 0, 3);
    ScriptArray* record = a.array;
    ScriptValue::Set(b.get(), &a);
    ScriptValue::Set(c.get(), &a);
    // The count goes from 3 to 2 and the owner is cleared. The owner is kept as an address, so a
    // stale one could later match an unrelated value placed there.
    ScriptValue::Free(&a);
    EXPECT_EQ(record->owner, nullptr);
    EXPECT_EQ(record->refCount, 2);

    // This read has to come before the store through c, since it is what makes b the owner and c
    // the one that must copy.
    EXPECT_EQ(RealAt(b.get(), 0), 3);  // reading adopts the ownerless record
    EXPECT_EQ(record->owner, b.get());
    StoreElement(c.get(), 0, 4);  // c is not the owner: private copy
    EXPECT_EQ(RealAt(b.get(), 0), 3);
    // c left for its private copy, which takes the count from 2 to 1.
    EXPECT_EQ(record->refCount, 1);
}

TEST_F(ValueTest, ASoleHolderWritesInPlaceAndAdoptsAnOwnerlessRecord)
{
    CValueHolder a, b;
    StoreElement(a.get(), 0, 1);
    ScriptValue::Set(b.get(), a.get());
    ScriptValue::Free(a.get());
    ScriptArray* record = b->array;
    // With a gone, b is the only holder of an ownerless record. Nobody else could notice the
    // change, so the store needs no copy and makes b the owner.
    StoreElement(b.get(), 1, 2);
    EXPECT_EQ(b->array, record);
    EXPECT_EQ(record->owner, b.get());
}

TEST_F(ValueTest, WholeValueStoreMakesTheSourceOwnerOfAnOwnerlessRecord)
{
    CValueHolder a, b, target;
    StoreElement(a.get(), 0, 1);
    ScriptValue::Set(b.get(), a.get());
    ScriptValue::Free(a.get());
    // Index -1 addresses the whole value, so target takes on b's record instead of storing an
    // element. Ownership goes to the source b and not to target, so a later store through target
    // would copy.
    ScriptValue::SetElement(target.get(), b.get(), -1);
    EXPECT_EQ(b->array->owner, b.get());
    EXPECT_EQ(target->array, b->array);
    EXPECT_EQ(b->array->refCount, 2);
}

TEST_F(ValueTest, GetElementRefCopiesWheneverTheRecordIsSharedEvenForTheOwner)
{
    CValueHolder a, b;
    StoreElement(a.get(), 0, 1);
    ScriptValue::Set(b.get(), a.get());
    ScriptArray* shared = a->array;
    // The caller gets a bare pointer to write through, and such a write would reach b if the
    // record stayed shared. So a receives its own copy although it is the owner, and its row grows
    // from 1 to 3 elements to hold index 2.
    ScriptValue* element = ScriptValue::GetElementRef(a.get(), 2);
    ASSERT_NE(element, nullptr);
    element->real = 8;
    EXPECT_NE(a->array, shared);
    // The old record now belongs to b alone, and its owner is cleared because a has moved to
    // another record.
    EXPECT_EQ(shared->owner, nullptr);
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(a->array->rows[0].length, 3);
    EXPECT_EQ(RealAt(a.get(), 2), 8);
    // b still has one element, so the growth did not reach the record it kept.
    EXPECT_EQ(ScriptValue::GetElementPtr(b.get(), 2), nullptr);

    EXPECT_EQ(ScriptValue::GetElementRef(a.get(), -5), nullptr);
    CValueHolder text(ScriptValue::String("becomes an array"));
    // 32001 is row 1, column 1, so the text is replaced by an array with two rows.
    ASSERT_NE(ScriptValue::GetElementRef(text.get(), 32001), nullptr);
    EXPECT_EQ(text->Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(text->array->rowCount, 2);
}

TEST_F(ValueTest, StoringIntoANonArrayReplacesItWithAnArray)
{
    CValueHolder v(ScriptValue::String("was a text"));
    StoreElement(v.get(), 1, 6);
    EXPECT_EQ(v->Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(RealAt(v.get(), 0), 0);  // new elements are real 0
    EXPECT_EQ(RealAt(v.get(), 1), 6);
}

TEST_F(ValueTest, WritingIndex64000IntoAnEmptyArrayGrowsToThreeRows)
{
    CValueHolder v;
    // 64000 = 2 * 32000 + 0 means row 2, column 0. Rows 0 and 1 have to exist for that, but stay
    // empty.
    StoreElement(v.get(), 64000, 1);
    ASSERT_EQ(v->array->rowCount, 3);
    EXPECT_EQ(v->array->rows[0].length, 0);
    EXPECT_EQ(v->array->rows[1].length, 0);
    EXPECT_EQ(v->array->rows[2].length, 1);
    EXPECT_EQ(RealAt(v.get(), 64000), 1);
}

// Stores one at a time leave room past the used elements and rows; a store that reaches past
// that room's start, with or without growing again, finds the skipped places as new ones.
TEST_F(ValueTest, ElementsAndRowsSkippedByALaterStoreAreNewOnes)
{
    // For {5, 7} the single row holds 100 to 104 and then gets index 7: its length becomes 8, and
    // elements 5 and 6 must read as real 0. In the other array rows 0 to 4 are filled before row 7
    // is written, so rows 5 and 6 must have length 0.
    const struct {
        int32_t filled;  // elements 0 .. filled - 1 (rows 0 .. filled - 1) are stored first
        int32_t reached;
    } cases[] = {{5, 7}, {5, 9}, {3, 4}, {8, 20}, {1, 2}};
    for (const auto& c : cases) {
        CValueHolder row, rows;
        for (int32_t i = 0; i < c.filled; ++i) {
            StoreElement(row.get(), i, 100 + i);
            // Writing column 1 also creates column 0, which is why each filled row is expected to
            // have length 2.
            StoreElement(rows.get(), i * ARRAY_ROW_STRIDE + 1, 100 + i);
        }
        StoreElement(row.get(), c.reached, -1);
        StoreElement(rows.get(), c.reached * ARRAY_ROW_STRIDE + 2, -1);
        ASSERT_EQ(row->array->rows[0].length, c.reached + 1) << c.reached;
        ASSERT_EQ(rows->array->rowCount, c.reached + 1) << c.reached;
        for (int32_t i = 0; i < c.reached; ++i) {
            const ScriptValue* element = ScriptValue::GetElementPtr(row.get(), i);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->kind, static_cast<uint32_t>(VALUE_REAL)) << i;
            EXPECT_EQ(element->real, i < c.filled ? 100 + i : 0.0) << i;
            EXPECT_EQ(element->flags, 0u) << i;
            EXPECT_EQ(rows->array->rows[i].length, i < c.filled ? 2 : 0) << i;
        }
        EXPECT_EQ(RealAt(rows.get(), c.reached * ARRAY_ROW_STRIDE), 0);
        EXPECT_EQ(RealAt(rows.get(), c.reached * ARRAY_ROW_STRIDE + 2), -1);
    }
}

TEST_F(ValueTest, StoringAnElementOfTheSameArrayFarAwaySurvivesTheGrowth)
{
    CValueHolder v;
    const ScriptValue text = ScriptValue::String("moves");
    ScriptValue::SetElement(v.get(), &text, 0);
    // The source lies in the row that must grow to 32000 elements, and growing may move that row.
    // The value has to survive the move of its own storage.
    ScriptValue::SetElement(v.get(), ScriptValue::GetElementPtr(v.get(), 0), 31999);
    // This time the table of rows grows, from one row to six, while the source pointer leads into
    // row 0.
    ScriptValue::SetElement(v.get(), ScriptValue::GetElementPtr(v.get(), 0), 5 * ARRAY_ROW_STRIDE);
    EXPECT_STREQ(ScriptValue::GetElementPtr(v.get(), 31999)->text, "moves");
    EXPECT_STREQ(ScriptValue::GetElementPtr(v.get(), 5 * ARRAY_ROW_STRIDE)->text, "moves");
    ScriptValue copy = text;
    ScriptValue::Free(&copy);
}

TEST_F(ValueTest, OutOfRangeAccessesFillTheBoundsRecord)
{
    CValueHolder v;
    FillRows(v.get(), {{1, 2, 3}});
    struct Case {
        int32_t index;
        int32_t row, column, rowCount, rowLength;
    };
    // The index splits by C++ division, which rounds toward zero: -2 gives row 0, column -2, while
    // -32001 gives row -1, column -1. A row that does not exist reports length -1, unlike an empty
    // row, which has length 0.
    const Case cases[] = {
        {1 * ARRAY_ROW_STRIDE + 5, 1, 5, 1, -1},  // a row beyond the rows
        {3, 0, 3, 1, 3},                          // a column beyond the row
        {-2, 0, -2, 1, 3},                        // a negative column
        {-32001, -1, -1, 1, -1},                  // a negative row
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the flag and the numbers cannot be left over from the one
        // before.
        g_ArrayBoundsError = ArrayBoundsError{};
        ScriptValue out = ScriptValue::Undefined();
        EXPECT_FALSE(ScriptValue::GetElement(&out, v.get(), c.index));
        // A failed read still fills out with real 0, so the caller never sees the old value.
        EXPECT_EQ(out.kind, static_cast<uint32_t>(VALUE_REAL));
        EXPECT_EQ(out.real, 0.0);
        EXPECT_TRUE(g_ArrayBoundsError.flag);
        EXPECT_EQ(g_ArrayBoundsError.row, c.row) << c.index;
        EXPECT_EQ(g_ArrayBoundsError.column, c.column) << c.index;
        EXPECT_EQ(g_ArrayBoundsError.rowCount, c.rowCount) << c.index;
        EXPECT_EQ(g_ArrayBoundsError.rowLength, c.rowLength) << c.index;
    }

    g_ArrayBoundsError = ArrayBoundsError{};
    const ScriptValue x = ScriptValue::Real(1);
    // A store to a negative row is recorded as an error too and leaves the array as it was, with
    // one row.
    ScriptValue::StoreElement(v.get(), &x, -32001);
    EXPECT_TRUE(g_ArrayBoundsError.flag);
    EXPECT_EQ(v->array->rowCount, 1);

    CValueHolder noRecord;
    noRecord->kind = VALUE_ARRAY;
    noRecord->array = nullptr;
    ScriptValue out = ScriptValue::Undefined();
    EXPECT_FALSE(ScriptValue::GetElement(&out, noRecord.get(), 0));
    EXPECT_EQ(g_ArrayBoundsError.rowCount, 0);
    EXPECT_EQ(g_ArrayBoundsError.rowLength, -1);
    EXPECT_EQ(ScriptValue::GetElementPtr(noRecord.get(), 0), nullptr);
}

// Freeing the last reference to an array gives back the texts and drops the nested arrays among
// its elements of every other kind (the fixture checks every block came back); a nested array held
// elsewhere loses only that reference.
TEST_F(ValueTest, FreeingAnArrayReleasesTheTextsAndArraysAmongItsElements)
{
    CValueHolder kept;
    StoreElement(kept.get(), 0, 1);
    ScriptValue inner = ScriptValue::Undefined();
    ScriptValue::Set(&inner, kept.get());  // a second holder, freed with the outer array
    CValueHolder nested;
    StoreElement(nested.get(), 2, 7);  // held only by the outer array once nested is moved in

    ScriptValue outer = ScriptValue::Undefined();
    ScriptValue map = ScriptValue::Real(3);
    map.kind |= VALUE_TAG_MAP;  // a tagged real is plain: the record does not own the map
    ScriptValue text = ScriptValue::String("text");
    ScriptValue wide = ScriptValue::Undefined();
    wide.i64 = 1LL << 40;
    wide.kind = VALUE_INT64;
    const ScriptValue* elements[] = {&text, &inner, nested.get(), &map, &wide};
    for (int32_t i = 0; i < 5; ++i) {
        // The mixed kinds go to the even columns of row 1 and the reals to the odd columns of row
        // 0. The columns between them are filled with real 0, so releasing has to tell kinds apart
        // within a row.
        ScriptValue::SetElement(&outer, elements[i], ARRAY_ROW_STRIDE + 2 * i);
        StoreElement(&outer, 2 * i + 1, i);
    }
    ScriptValue::Free(&text);
    ScriptValue::Free(&inner);
    // The outer array now holds the last reference to this nested record. If freeing outer skipped
    // it, the memory check would fail.
    ScriptValue::Free(nested.get());
    // kept, inner and the element in outer made three references; freeing inner leaves two.
    EXPECT_EQ(kept->array->refCount, 2);

    ScriptValue::Free(&outer);
    EXPECT_EQ(kept->array->refCount, 1);
    EXPECT_EQ(RealAt(kept.get(), 0), 1);
}

TEST_F(ValueTest, AssignDuplicatesTheTopRecordAndSharesNestedArrays)
{
    CValueHolder inner, outer, copy;
    StoreElement(inner.get(), 0, 1);
    ScriptValue::SetElement(outer.get(), inner.get(), 0);
    // Unlike Set, which shares the record, Assign gives copy its own at once. Only the top level
    // is duplicated: the nested record is referenced by inner, by outer's element and by copy's
    // element, hence the count of 3.
    ScriptValue::Assign(copy.get(), outer.get());
    EXPECT_NE(copy->array, outer->array);
    EXPECT_EQ(copy->array->owner, copy.get());
    EXPECT_EQ(copy->array->refCount, 1);
    EXPECT_EQ(ScriptValue::GetElementPtr(copy.get(), 0)->array, inner->array);
    EXPECT_EQ(inner->array->refCount, 3);

    CValueHolder nullRecord, target;
    nullRecord->kind = VALUE_ARRAY;
    nullRecord->array = nullptr;
    ScriptValue::Assign(target.get(), nullRecord.get());
    EXPECT_EQ(target->Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(target->array, nullptr);
}

TEST_F(ValueTest, ReadingTheWholeArrayAdoptsAndShares)
{
    CValueHolder a, b, out;
    StoreElement(a.get(), 0, 1);
    ScriptValue::Set(b.get(), a.get());
    ScriptValue::Free(a.get());
    // Index -1 reads the array itself, so out joins b's record. The value read through becomes the
    // owner, not the one that receives the result.
    EXPECT_TRUE(ScriptValue::GetElement(out.get(), b.get(), -1));
    EXPECT_EQ(b->array->owner, b.get());
    EXPECT_EQ(out->array, b->array);
    EXPECT_EQ(b->array->refCount, 2);
}

}  // namespace
