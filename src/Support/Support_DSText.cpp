/*
 * Turns script values into records in a byte stream and back, recursing through arrays in both
 * directions. The writer carries one success flag from the first field to Finish, so callers check
 * a single result. The reader works on a budget: Expect reserves the least size of the records to
 * come, and Begin gives back one record's share as it starts, so nested counts cannot claim the
 * same bytes twice. A slot being filled stays a valid value, which lets callers drop a refused
 * text by destroying their blocks.
 */
#include "Support/Support_DSText.h"

#include <algorithm>

#include "Platform/MemoryManager.h"

namespace {

// The least size of a record: a value's kind word, or a row's length.
constexpr int64_t kRecordBytes = 4;

}  // namespace

void CDsTextWriter::Field(int32_t number)
{
    // A failure sticks: the short circuit stops further writes, so Finish never returns a text
    // with a gap.
    m_ok = m_ok && m_stream.WriteInteger(number) && Fits();
}

bool CDsTextWriter::Fits() const
{
    // Two hexadecimal digits a byte.
    return m_stream.GetPosition() <= static_cast<int64_t>(VALUE_TEXT_LIMIT / 2);
}

void CDsTextWriter::Value(const ScriptValue* value)
{
    if (!m_ok)
        return;
    Field(static_cast<int32_t>(value->kind));
    switch (value->kind) {
    case VALUE_REAL:
        m_ok = m_ok && m_stream.WriteReal(value->real) && Fits();
        break;
    case VALUE_STRING:
        m_ok = m_ok && m_stream.WriteString(value->text) && Fits();
        break;
    case VALUE_ARRAY:
        WriteArray(value->array);
        break;
    default:  // tagged reals, integers, undefined and pointers: the kind word alone
        break;
    }
}

void CDsTextWriter::WriteArray(const ScriptArray* record)
{
    // A refused Enter returns without Leave, so the two stay paired; the single 0 written here is
    // the row count.
    if (record == nullptr || !m_path.Enter(record)) {
        Field(0);
        return;
    }
    Field(record->rowCount);
    for (int32_t r = 0; r < record->rowCount; ++r) {
        const ScriptArrayRow& row = record->rows[r];
        Field(row.length);
        for (int32_t c = 0; c < row.length; ++c)
            Value(&row.values[c]);
    }
    m_path.Leave();
}

char* CDsTextWriter::Finish() const
{
    if (!m_ok)
        return nullptr;
    char* text = nullptr;
    m_stream.ToHexText(&text);
    return text;
}

bool CDsTextReader::Expect(int64_t count)
{
    // With 40 bytes left and 12 announced, 28 / 4 allows 7 more records. A count of 0 passes even
    // when the text is used up.
    if (count < 0 || (count > 0 && count > (m_stream.Remaining() - m_announced) / kRecordBytes))
        return false;
    m_announced += count * kRecordBytes;
    return true;
}

void CDsTextReader::Begin()
{
    m_announced = std::max<int64_t>(m_announced - kRecordBytes, 0);
}

bool CDsTextReader::ReadSlots(CDsSlots* slots, int32_t count)
{
    if (!slots->Reserve(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        // Value needs a slot that holds the real 0, which Reserve ensured for this fresh block.
        if (!Value(&(*slots)[i]))
            return false;
    }
    return true;
}

bool CDsTextReader::ReadValue(ScriptValue* slot, int32_t depth)
{
    Begin();
    const auto word = static_cast<uint32_t>(m_stream.ReadInteger());
    // The whole word is matched, tags included, so a tagged real takes no payload bytes.
    switch (word) {
    case VALUE_REAL:
        slot->real = m_stream.ReadReal();
        slot->kind = VALUE_REAL;
        return true;
    case VALUE_STRING:
        return ReadText(slot);
    case VALUE_ARRAY:
        return ReadArray(slot, depth);
    default:
        break;
    }
    const uint32_t kind = word & VALUE_KIND_MASK;
    if (kind == VALUE_REAL)
        return true;  // a tagged real: the real 0, owning nothing
    if ((word & VALUE_TAG_MASK) != 0 || kind < VALUE_INT64 || kind > VALUE_PTR)
        return false;
    slot->bits = 0;  // integers 0, undefined, a null pointer
    slot->kind = kind;
    return true;
}

bool CDsTextReader::ReadText(ScriptValue* slot)
{
    const int32_t length = m_stream.ReadInteger();
    if (length < 0)
        return false;
    slot->text = nullptr;
    slot->kind = VALUE_STRING;
    if (length == 0)
        return true;
    // Checked before allocating, so a length of 1000 with 20 bytes left costs no memory.
    if (length > m_stream.Remaining()) {
        m_stream.SetPosition(m_stream.GetSize());  // cut short: a string without text
        return true;
    }
    auto* text = static_cast<char*>(MEM_ALLOC(static_cast<size_t>(length) + 1));
    m_stream.ReadBytes(text, length);
    text[length] = '\0';
    slot->text = text;
    return true;
}

bool CDsTextReader::ReadArray(ScriptValue* slot, int32_t depth)
{
    // Writers stop one level below the deepest walk, with an array of no rows.
    if (depth > kValueMaxNesting)
        return false;
    ScriptArray* record = ScriptArray::Create(slot);
    // The slot owns the record before its rows are read, so after a refusal further down the
    // record is still released with the slot.
    slot->array = record;
    slot->kind = VALUE_ARRAY;
    const int32_t rowCount = Field();
    // Each row counts as an announced record because its length field alone takes 4 bytes.
    if (!Expect(rowCount))
        return false;
    if (rowCount == 0)
        return true;
    // Zero-filled rows and elements (empty rows, the real 0) keep a record cut short valid.
    record->rows = static_cast<ScriptArrayRow*>(MEM_ALLOC_CLEAR(sizeof(ScriptArrayRow) * rowCount));
    record->rowCount = rowCount;
    for (int32_t r = 0; r < rowCount; ++r) {
        Begin();
        const int32_t length = Field();
        if (!Expect(length))
            return false;
        if (length == 0)
            continue;
        ScriptArrayRow& row = record->rows[r];
        row.values = static_cast<ScriptValue*>(MEM_ALLOC_CLEAR(sizeof(ScriptValue) * length));
        row.length = length;
        for (int32_t c = 0; c < length; ++c) {
            if (!ReadValue(&row.values[c], depth + 1))
                return false;
        }
    }
    return true;
}
