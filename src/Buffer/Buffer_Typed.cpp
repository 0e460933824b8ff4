// Typed element access of the standard buffers: Write and Read at the aligned position, Peek and
// Poke at an offset, and the text records built on them.
#include "Buffer/Buffer_Interface.h"

#include <algorithm>
#include <cstring>

#include "Buffer/Buffer_Element.h"
#include "Platform/MemoryManager.h"

namespace {

// The one-byte text that stands for a missing text.
constexpr char kMissingText[] = "\x04";

// Length of the text at `at` up to its terminator, at most `limit` bytes (wrapping in a wrap
// buffer); *terminated tells whether a terminator was found. Searched a contiguous piece at a time.
int64_t TextLength(const IBuffer* buffer, int64_t at, int64_t limit, bool* terminated)
{
    int64_t n = 0;
    while (n < limit) {
        const int64_t from = (at + n) % buffer->size;
        const int64_t piece = std::min(limit - n, buffer->size - from);
        const void* zero = std::memchr(buffer->data + from, 0, static_cast<size_t>(piece));
        if (zero != nullptr) {
            *terminated = true;
            return n + (static_cast<const uint8_t*>(zero) - (buffer->data + from));
        }
        n += piece;
    }
    *terminated = false;
    return limit;
}

}  // namespace

int32_t IBuffer::Write(int32_t type, const ScriptValue* value)
{
    Cursor cursor;
    if (!PrepareAccess(&cursor))
        return kBufferNoRoom;
    if (kind != BUFFER_GROW && kind != BUFFER_WRAP && cursor.position >= size)
        return kBufferNoRoom;
    BufferElement element;
    if (!BufferElement_Encode(type, value, &element))
        return kBufferUnsupportedType;
    const int64_t end = cursor.position + element.length;
    if (end > size && kind != BUFFER_WRAP) {
        if (kind != BUFFER_GROW || !GrowFor(end))
            return kBufferNoRoom;
    }
    Buffer_RingPut(this, cursor.position, element.Bytes(), element.length);
    Advance(cursor, element.length, true);
    return kBufferOk;
}

int32_t IBuffer::Read(int32_t type, ScriptValue* out)
{
    Buffer_SetReal(out, 0.0);
    Cursor cursor;
    const int64_t elementSize = type == BUFFER_TEXT ? 1 : Buffer_TypeSize(type);
    if (!PrepareAccess(&cursor) || cursor.position >= size ||
        (kind != BUFFER_WRAP && size - cursor.position < elementSize)) {
        out->real = kBufferEnd;
        return kBufferEnd;
    }
    if (type == BUFFER_TEXT) {
        // A text without terminator ends at the buffer's end (a wrap buffer: after one lap).
        const int64_t limit = kind == BUFFER_WRAP ? size : size - cursor.position;
        bool terminated = false;
        const int64_t length = TextLength(this, cursor.position, limit, &terminated);
        char* text = static_cast<char*>(MEM_ALLOC(static_cast<size_t>(length) + 1));
        Buffer_RingGet(this, cursor.position, reinterpret_cast<uint8_t*>(text), length);
        text[length] = '\0';
        out->text = text;
        out->kind = VALUE_STRING;
        Advance(cursor, length + (terminated ? 1 : 0), false);
        return kBufferOk;
    }
    uint8_t bytes[8] = {};
    Buffer_RingGet(this, cursor.position, bytes, elementSize);
    Advance(cursor, elementSize, false);
    if (elementSize == 0 || type == BUFFER_F16)
        return kBufferUnsupportedType;
    BufferElement_Decode(type, bytes, out);
    return kBufferOk;
}

void IBuffer::Peek(int32_t offset, int32_t type, ScriptValue* out)
{
    Buffer_SetReal(out, 0.0);
    const int64_t elementSize = Buffer_TypeSize(type);
    if (offset < 0 || elementSize == 0 || type == BUFFER_F16 || type == BUFFER_U64)
        return;
    int64_t at = offset;
    if (kind == BUFFER_WRAP) {
        if (size <= 0)
            return;
        at %= size;
    } else if (at + elementSize > size) {
        return;
    }
    uint8_t bytes[8] = {};
    Buffer_RingGet(this, at, bytes, elementSize);
    BufferElement_Decode(type, bytes, out);
}

void IBuffer::Poke(int32_t offset, int32_t type, const ScriptValue* value)
{
    BufferElement element;
    if (offset < 0 || type == BUFFER_U64 || !BufferElement_Encode(type, value, &element))
        return;
    int64_t at = offset;
    if (kind == BUFFER_WRAP) {
        if (size <= 0)
            return;
        at %= size;
    } else if (at + element.length > size) {
        return;
    }
    Buffer_RingPut(this, at, element.Bytes(), element.length);
    RaiseUsed(Buffer_RingLaps(this, at, element.length) > 0 ? size : at + element.length);
}

int32_t IBuffer::WriteString(const char* text)
{
    ScriptValue::Free(&scratch);
    scratch.kind = VALUE_STRING;
    scratch.text = const_cast<char*>(text != nullptr ? text : kMissingText);
    const int32_t result = Write(BUFFER_TEXT, &scratch);
    scratch = ScriptValue::Undefined();  // the text is the caller's
    return result;
}

char* IBuffer::ReadString(bool* ok)
{
    const int32_t result = Read(BUFFER_TEXT, &scratch);
    if (ok != nullptr)
        *ok = result == kBufferOk;
    char* text = scratch.Kind() == VALUE_STRING ? scratch.text : nullptr;
    scratch = ScriptValue::Undefined();  // the text goes to the caller
    if (text != nullptr && std::strcmp(text, kMissingText) == 0) {
        MEM_FREE(text);
        return nullptr;
    }
    return text;
}
