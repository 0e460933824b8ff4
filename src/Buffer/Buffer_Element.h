// The stored form of buffer elements and byte access that may wrap around a buffer's end; shared
// by the typed operations, the fill and the bulk copies.
#pragma once

#include <cstdint>

#include "Buffer/Buffer_Interface.h"

// One element made from a value, ready to be stored.
struct BufferElement {
    uint8_t bytes[8] = {};
    const uint8_t* text = nullptr;  // type 11: the text's bytes with their terminator
    int32_t length = 0;

    const uint8_t* Bytes() const { return text != nullptr ? text : bytes; }
};

// The stored form of value as type; false for types that are never written (7, unknown codes)
// and for a text type whose value is not a string.
bool BufferElement_Encode(int32_t type, const ScriptValue* value, BufferElement* out);
// The real that the bytes of a fixed-size element read back as (released out expected).
void BufferElement_Decode(int32_t type, const uint8_t* bytes, ScriptValue* out);

// Releases out and makes it the real x.
void Buffer_SetReal(ScriptValue* out, double x);

// Copies n bytes into/out of the buffer from byte `at` (0 <= at < size), continuing at byte 0
// after the end. The buffer must not be empty.
void Buffer_RingPut(IBuffer* buffer, int64_t at, const uint8_t* bytes, int64_t n);
void Buffer_RingGet(const IBuffer* buffer, int64_t at, uint8_t* bytes, int64_t n);
// How many times an access of n bytes from `at` passes the end (each pass continues at byte 0).
int64_t Buffer_RingLaps(const IBuffer* buffer, int64_t at, int64_t n);

// Positive remainder of value modulo divisor (divisor > 0).
inline int64_t Buffer_Modulo(int64_t value, int64_t divisor)
{
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}
