/*
 * Writes script values to a buffer as binary records and reads them back, checking the exact
 * bytes, the values that return and the refusal of damaged, cut or too deeply nested records.
 * Writing and reading share the buffer's position: it stands at the end of the record after a
 * write and must be moved back to the start before a read. Values made by hand are released by
 * hand, the others by their holder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Value/ValueTestSupport.h"

namespace {

using ValueSerialiseTest = ValueMemoryTest;

// Takes the bytes up to the current position, not the whole allocation, so it must run after the
// write and before any seek back; at position 0 it gives nothing.
std::vector<uint8_t> BytesOf(const IBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.data, buffer.data + buffer.position);
}

// Writes the value, reads it back from the start and checks the reader ends where the writer did.
void RoundTrip(const ScriptValue* value, ScriptValue* back, int32_t alignment = 1)
{
    Buffer_Standard buffer(0, BUFFER_GROW, alignment);
    ScriptValue::Serialise(value, &buffer);
    const int32_t end = buffer.position;
    buffer.Seek(0, 0);
    EXPECT_TRUE(ScriptValue::Deserialise(back, &buffer));
    // Array elements follow one another with no marker between them, so a reader that stopped a
    // byte early or late would misread everything after. This also catches a reader and writer
    // that disagree on alignment padding.
    EXPECT_EQ(buffer.position, end);
}

// Writes little-endian 32-bit words, cuts the buffer to them and moves back to the start.
void PutWords(IBuffer* buffer, const std::vector<int32_t>& words)
{
    for (int32_t w : words) {
        // A double holds every 32-bit integer exactly, so passing the word through a real loses
        // nothing.
        const ScriptValue v = ScriptValue::Real(w);
        buffer->Write(BUFFER_S32, &v);
    }
    // Room left over in a growing buffer could otherwise be read as data, and a record meant to be
    // short would look complete. With no words the buffer stays at its initial size of 0.
    if (buffer->position > 0)
        buffer->Resize(buffer->position);
    buffer->Seek(0, 0);
}

TEST_F(ValueSerialiseTest, RecordsHaveTheirFixedLayout)
{
    struct Case {
        ScriptValue value;
        std::vector<uint8_t> bytes;
    };
    ScriptValue tagged = ScriptValue::Real(2.5);
    tagged.kind |= VALUE_TAG_MAP;
    ScriptValue int32 = ScriptValue::Undefined();
    int32.kind = VALUE_INT32;
    int32.i32 = -7;
    ScriptValue int64 = ScriptValue::Undefined();
    int64.kind = VALUE_INT64;
    int64.i64 = 0x0102030405060708;
    ScriptValue pointer = ScriptValue::Undefined();
    pointer.kind = VALUE_PTR;
    // A real address, to show that it is not written: the pointer comes out as the same four bytes
    // as an undefined value.
    pointer.ptr = &tagged;
    ScriptValue noRecord = ScriptValue::Undefined();
    noRecord.kind = VALUE_ARRAY;
    noRecord.array = nullptr;
    ScriptValue noText = ScriptValue::Undefined();
    noText.kind = VALUE_STRING;
    noText.text = nullptr;
    ScriptValue text = noText;
    text.text = const_cast<char*>("A");
    // Each record is a little-endian 32-bit kind, tag included, and then its payload. For example
    // -7 is 0xFFFFFFF9 and is stored as F9 FF FF FF. A null text is stored as the byte 4 and a
    // terminator, and an array without a record as one with 0 rows.
    const Case cases[] = {
        {tagged, {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0x04, 0x40}},
        {noText, {1, 0, 0, 0, 4, 0}},
        {text, {1, 0, 0, 0, 'A', 0}},
        {int32, {4, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF}},
        {int64, {3, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        {pointer, {5, 0, 0, 0}},
        {ScriptValue::Undefined(), {5, 0, 0, 0}},
        {noRecord, {2, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Buffer_Standard buffer(0, BUFFER_GROW, 1);
        ScriptValue::Serialise(&c.value, &buffer);
        EXPECT_EQ(BytesOf(buffer), c.bytes) << &c - cases;
    }
}

TEST_F(ValueSerialiseTest, EveryKindReadsBackAsWritten)
{
    ScriptValue tagged = ScriptValue::Real(-3.25);
    tagged.kind |= VALUE_TAG_LIST;
    ScriptValue int32 = ScriptValue::Undefined();
    int32.kind = VALUE_INT32;
    int32.i32 = INT32_MIN;
    ScriptValue int64 = ScriptValue::Undefined();
    int64.kind = VALUE_INT64;
    // Needs more than the 53 bits of a double's mantissa, so a detour through a real would lose
    // the 5.
    int64.i64 = -(int64_t{1} << 62) + 5;
    CValueHolder text(ScriptValue::String("zwei W\xC3\xB6rter"));
    CValueHolder empty(ScriptValue::String(""));
    CValueHolder none(ScriptValue::String(nullptr));
    const ScriptValue values[] = {ScriptValue::Real(1e300), tagged,     int32,       int64,
                                  ScriptValue::Undefined(), text.value, empty.value, none.value};
    for (int32_t alignment : {1, 8}) {
        for (const ScriptValue& v : values) {
            CValueHolder back;
            RoundTrip(&v, back.get(), alignment);
            EXPECT_EQ(back->kind, v.kind);
            if (v.Kind() == VALUE_STRING) {
                // Null and empty texts must stay apart, which a comparison of their characters
                // alone would not settle.
                ASSERT_EQ(back->text == nullptr, v.text == nullptr);
                if (v.text != nullptr) {
                    EXPECT_STREQ(back->text, v.text);
                }
            } else {
                // Compares the payload bit for bit, so a real gets no tolerance.
                EXPECT_EQ(back->bits, v.bits);
            }
        }
    }
}

TEST_F(ValueSerialiseTest, NestedArraysReadBackAsPrivateRecords)
{
    CValueHolder inner, outer;
    FillRows(inner.get(), {{1, 2}, {}, {3}});
    const ScriptValue word = ScriptValue::String("w");
    ScriptValue::SetElement(outer.get(), inner.get(), 0);
    ScriptValue::SetElement(outer.get(), &word, 2);
    // Index 32001 is row 1, column 1. Row 0 becomes the inner array, a skipped 0 and "w"; row 1
    // becomes a skipped 0 and the inner array again.
    ScriptValue::SetElement(outer.get(), inner.get(), ARRAY_ROW_STRIDE + 1);
    // The constant cannot be passed to Free, so a second struct with the same text pointer
    // releases it. Only one of the two may be freed; the array still reads "w" afterwards.
    ScriptValue copy = word;
    ScriptValue::Free(&copy);

    CValueHolder back;
    RoundTrip(outer.get(), back.get());
    EXPECT_EQ(TextOf(back.get()), TextOf(outer.get()));
    // Rows are joined without a separator: the inner rows "1,2", "" and "3" give "1,23", and the
    // outer "w" runs into the 0 that starts row 1.
    EXPECT_EQ(TextOf(back.get()), "{ { 1,23 },0,w0,{ 1,23 } }");
    ASSERT_EQ(back->array->rowCount, 2);
    EXPECT_EQ(back->array->refCount, 1);
    // A record read back names the value that holds it as its owner: the outer one names back, the
    // nested one its own slot in the row, not some temporary used while reading.
    EXPECT_EQ(back->array->owner, back.get());
    ScriptValue* nested = ScriptValue::GetElementPtr(back.get(), 0);
    EXPECT_EQ(nested->array->owner, nested);
    EXPECT_EQ(nested->array->rowCount, 3);
    EXPECT_EQ(nested->array->rows[1].length, 0);

    CValueHolder noRecord, backEmpty;
    noRecord->kind = VALUE_ARRAY;
    noRecord->array = nullptr;
    RoundTrip(noRecord.get(), backEmpty.get());
    EXPECT_EQ(backEmpty->Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(TextOf(backEmpty.get()), "{  }");
}

TEST_F(ValueSerialiseTest, DamagedRecordsAreRefusedAndLeaveAFreeableValue)
{
    // The words of an array are its kind, its row count, and for each row a length and then the
    // elements. In {2, 1, 3, 0, 0, 0, 0, 0} the first of three elements takes three words, a kind
    // and an 8-byte real, and the second has only half its number.
    const std::vector<std::vector<int32_t>> records = {
        {2, -1},                       // negative row count
        {2, 0x7FFFFFFF},               // row count far beyond the bytes there
        {2, 1, -5},                    // negative row length
        {2, 1, 0x40000000},            // row length far beyond the bytes there
        {2, 2, 1, 0, 1, 2},            // the second row's element is missing
        {2, 1, 3, 0, 0, 0, 0, 0},      // elements cut short
        {99},                          // no such kind
        {1 | int32_t(VALUE_TAG_MAP)},  // a tagged text
        {0},                           // a real without its number
        {3, 1},                        // an int64 cut short
        {4},                           // an int32 without its number
        {},                            // nothing at all
    };
    for (const auto& words : records) {
        Buffer_Standard buffer(0, BUFFER_GROW, 1);
        PutWords(&buffer, words);
        ScriptValue back = ScriptValue::Real(0);
        EXPECT_FALSE(ScriptValue::Deserialise(&back, &buffer)) << &words - records.data();
        // A kind taken from the record, such as 99, must not be left in the value, because the
        // walk and the release below both act on it.
        EXPECT_LE(back.Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
        TextOf(&back);  // a damaged record still leaves a value that can be walked
        ScriptValue::Free(&back);
    }
}

TEST_F(ValueSerialiseTest, EveryTruncationOfAValidRecordIsRefused)
{
    CValueHolder value;
    FillRows(value.get(), {{1, 2}, {3}});
    const ScriptValue text = ScriptValue::String("text");
    ScriptValue::SetElement(value.get(), &text, 3);
    ScriptValue copy = text;
    ScriptValue::Free(&copy);
    Buffer_Standard whole(0, BUFFER_GROW, 1);
    ScriptValue::Serialise(value.get(), &whole);
    // The position still marks the end of the write, so it is the record's length; each shorter
    // prefix is tried, down to the empty one.
    for (int32_t length = 0; length < whole.position; ++length) {
        // Exactly as large as the prefix and fixed in size, so a read past the cut finds no
        // further bytes.
        Buffer_Standard cut(length > 0 ? length : 0, BUFFER_FIXED, 1);
        std::memcpy(cut.data, whole.data, static_cast<size_t>(length));
        CValueHolder back;
        EXPECT_FALSE(ScriptValue::Deserialise(back.get(), &cut)) << length;
    }
}

TEST_F(ValueSerialiseTest, NestingTooDeepIsRefusedWithoutExhaustingTheStack)
{
    // Arrays of one row holding one array, ..., the innermost holding an undefined value.
    for (const auto& [depth, accepted] : {std::pair{1000, true}, std::pair{50000, false}}) {
        std::vector<int32_t> words;
        // Each level adds an array of one row with one element, and that element is the next
        // level. The bytes are all present, so the 50000 levels can be refused only for their
        // depth.
        for (int k = 0; k < depth; ++k)
            words.insert(words.end(), {2, 1, 1});
        words.push_back(5);
        Buffer_Standard buffer(0, BUFFER_GROW, 1);
        PutWords(&buffer, words);
        CValueHolder back;
        EXPECT_EQ(ScriptValue::Deserialise(back.get(), &buffer), accepted) << depth;
    }
}

TEST_F(ValueSerialiseTest, AnArrayNestedPastTheLimitStillReadsBack)
{
    // The writer cuts the nesting at the limit with an empty array; the reader must take that.
    ScriptValue value = ScriptValue::Undefined();
    for (int k = 0; k < 1100; ++k) {
        ScriptValue outer = ScriptValue::Undefined();
        ScriptValue::SetElement(&outer, &value, 0);
        // The new outer array holds the element by now, so only this reference is dropped; the
        // struct copy below then hands the outer array on to the next round.
        ScriptValue::Free(&value);
        value = outer;
    }
    Buffer_Standard buffer(0, BUFFER_GROW, 1);
    ScriptValue::Serialise(&value, &buffer);
    buffer.Seek(0, 0);
    CValueHolder back;
    EXPECT_TRUE(ScriptValue::Deserialise(back.get(), &buffer));
    ScriptValue::Free(&value);
}

TEST_F(ValueSerialiseTest, AnArrayHoldingItselfIsWrittenOnce)
{
    ScriptValue self = ScriptValue::Undefined();
    const ScriptValue one = ScriptValue::Real(1);
    ScriptValue::SetElement(&self, &one, 0);
    ScriptValue::SetElement(&self, &self, 1);
    CValueHolder back;
    RoundTrip(&self, back.get());
    EXPECT_EQ(TextOf(back.get()), "{ 1,{  } }");
    // Overwriting the element that refers to the array breaks the cycle. Otherwise the array's
    // reference to itself would keep it alive after the release below.
    ScriptValue::SetElement(&self, &one, 1);
    ScriptValue::Free(&self);
}

}  // namespace
