// The record stream behind the text forms of the stack, queue, list, priority queue and grid. A
// container writes its magic, its int32 fields and its values as little-endian records into a
// CStream, which is rendered as two upper-case hexadecimal digits per byte.
//
// A value record is the slot's whole kind word (tags included), then for the word 0 a real, for
// the word 1 an int32 length and that many bytes, for the word 2 an int32 row count and per row an
// int32 length and that many value records; any other word has nothing more.
//
// Reading tells two kinds of damage apart:
// - A text that ends early reads as zeros: a missing field is 0, a missing real is 0, a missing
//   value is the real 0 and a string whose bytes run past the end has no text.
// - A text that cannot come from a writer is refused: another magic, a negative count or length,
//   a count of records the rest of the text cannot hold (each takes at least 4 bytes, so a hostile
//   text never allocates more than a few times its own size), a kind word no slot holds, or arrays
//   nested deeper than the value walks go.
// The containers read into fresh blocks and take them only when the whole text was accepted.
#pragma once

#include <cstdint>

#include "Value/Code_ArrayRecord.h"
#include "Value/Code_Value.h"
#include "Support/Support_DSSlots.h"
#include "Support/Support_Stream.h"

// The first record of each container's text.
enum DsTextMagic : int32_t {
    DS_TEXT_STACK = 101,
    DS_TEXT_QUEUE = 201,
    DS_TEXT_LIST = 301,
    DS_TEXT_PRIORITY = 501,
    DS_TEXT_GRID = 601,
};

class CDsTextWriter {
public:
    explicit CDsTextWriter(int32_t magic) { Field(magic); }
    CDsTextWriter(const CDsTextWriter&) = delete;
    CDsTextWriter& operator=(const CDsTextWriter&) = delete;

    void Field(int32_t number);
    // A value record. Arrays met again inside themselves, or nested deeper than the value walks
    // go, are written as arrays of no rows.
    void Value(const ScriptValue* value);
    // The hexadecimal text of everything written, a new block (MEM_FREE); nullptr when the stream
    // could not hold it all or the text would be longer than VALUE_TEXT_LIMIT.
    char* Finish() const;

private:
    bool Fits() const;
    void WriteArray(const ScriptArray* record);

    CStream m_stream;
    CArrayWalkPath m_path;
    bool m_ok = true;
};

class CDsTextReader {
public:
    // Decodes the text (digits of either case; a pair that is not two digits is skipped, a final
    // single digit ignored). A null text reads as an empty one.
    explicit CDsTextReader(const char* text) { m_stream.FromHexText(text); }
    CDsTextReader(const CDsTextReader&) = delete;
    CDsTextReader& operator=(const CDsTextReader&) = delete;

    // Reads the first record: true when it is `magic`.
    bool Magic(int32_t magic) { return m_stream.ReadInteger() == magic; }
    // An int32 field; 0 once the text has ended.
    int32_t Field() { return m_stream.ReadInteger(); }
    // Announces `count` value records about to be read; false for a negative count or more than
    // the rest of the text can hold besides what was announced before.
    bool Expect(int64_t count);
    // Reads one announced value into `slot`, which holds the real 0 and nothing else. False for a
    // damaged record; the slot always ends holding a valid value that owns what it points to.
    bool Value(ScriptValue* slot) { return ReadValue(slot, 0); }
    // Fills a fresh block (no slots) with exactly `count` announced values; false as Value, or when
    // the block cannot hold that many.
    bool ReadSlots(CDsSlots* slots, int32_t count);

private:
    bool ReadValue(ScriptValue* slot, int32_t depth);
    bool ReadText(ScriptValue* slot);
    bool ReadArray(ScriptValue* slot, int32_t depth);
    // An announced record begins: its least size leaves the announced bytes.
    void Begin();

    CStream m_stream;
    // Bytes the announced records not yet begun take at least.
    int64_t m_announced = 0;
};
