// Element conversions of the typed buffer operations (little-endian) and wrap-around byte access.
#include "Buffer/Buffer_Element.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "elements are stored in the machine's byte order");

namespace {

// Truncation toward zero; NaN and values outside the 64-bit range give INT64_MIN, as the
// processor's own conversion does, never undefined behaviour.
int64_t Truncate64(double x)
{
    // NaN fails both comparisons, so the negated test sends it to the early return. The lower
    // bound rounds to -2^63 as a double, so exactly -2^63 leaves here too, with the value it would
    // have had anyway.
    if (!(x > -9223372036854775809.0 && x < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

int32_t Truncate32(double x)
{
    // Both bounds are exact as doubles here, so -2147483648.5 still passes and truncates to
    // INT32_MIN, and 2147483647.9 truncates to INT32_MAX.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

template <typename T> void Store(BufferElement* out, T v)
{
    // memcpy places no alignment demand on the bytes and sets the length that callers later copy
    // by.
    std::memcpy(out->bytes, &v, sizeof v);
    out->length = sizeof v;
}

template <typename T> T Load(const uint8_t* bytes)
{
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

}  // namespace

bool BufferElement_Encode(int32_t type, const ScriptValue* value, BufferElement* out)
{
    const double x = Value_NumberAsReal(value);
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8:
        // Narrowing from 64 bits keeps the low byte, so numbers wrap: 300 stores 44 and -1 stores
        // 255. Signed and unsigned types store the same bits; only BufferElement_Decode tells them
        // apart.
        Store(out, static_cast<uint8_t>(Truncate64(x)));
        return true;
    case BUFFER_U16:
    case BUFFER_S16:
        Store(out, static_cast<uint16_t>(Truncate64(x)));
        return true;
    case BUFFER_U32:
        Store(out, static_cast<uint32_t>(Truncate64(x)));
        return true;
    case BUFFER_S32:
        // Unlike the unsigned case, which wraps, a number outside the 32-bit range becomes
        // INT32_MIN: 3000000000 stores -2147483648.
        Store(out, Truncate32(x));
        return true;
    case BUFFER_F32:
        Store(out, static_cast<float>(x));
        return true;
    case BUFFER_F64:
        Store(out, x);
        return true;
    case BUFFER_BOOL:
        // NaN compares false and stores 0, as does exactly 0.5.
        Store(out, static_cast<uint8_t>(x > 0.5 ? 1 : 0));
        return true;
    case BUFFER_TEXT: {
        if (value->Kind() != VALUE_STRING)
            return false;
        static const uint8_t kEmpty[1] = {0};
        // The element points at the value's own characters without copying them, so the value must
        // stay alive and unchanged until the element has been stored. A null text becomes a lone
        // terminator.
        out->text = value->text != nullptr ? reinterpret_cast<const uint8_t*>(value->text) : kEmpty;
        // The terminator is counted: "abc" takes 4 bytes.
        const size_t length = std::strlen(reinterpret_cast<const char*>(out->text)) + 1;
        if (length > static_cast<size_t>(kBufferMaxSize))
            return false;
        out->length = static_cast<int32_t>(length);
        return true;
    }
    case BUFFER_U64:
        Store(out, value->bits);
        return true;
    default:
        return false;
    }
}

void BufferElement_Decode(int32_t type, const uint8_t* bytes, ScriptValue* out)
{
    double x = 0.0;
    switch (type) {
    case BUFFER_U8:
    case BUFFER_BOOL:
        x = bytes[0];
        break;
    case BUFFER_S8:
        x = static_cast<int8_t>(bytes[0]);
        break;
    case BUFFER_U16:
        x = Load<uint16_t>(bytes);
        break;
    case BUFFER_S16:
        x = Load<int16_t>(bytes);
        break;
    case BUFFER_U32:
        x = Load<uint32_t>(bytes);
        break;
    case BUFFER_S32:
        x = Load<int32_t>(bytes);
        break;
    case BUFFER_F32:
        x = Load<float>(bytes);
        break;
    case BUFFER_F64:
        x = Load<double>(bytes);
        break;
    case BUFFER_U64:
        // The payload returns bit for bit but always marked as a real, so the kind of the value it
        // was stored from is lost.
        out->bits = Load<uint64_t>(bytes);
        out->kind = VALUE_REAL;
        return;
    default:
        break;
    }
    out->real = x;
    out->kind = VALUE_REAL;
}

void Buffer_SetReal(ScriptValue* out, double x)
{
    ScriptValue::Free(out);
    out->real = x;
    out->kind = VALUE_REAL;
}

// With size 10, at 8 and n 5, two bytes go to 8 and 9 and three to 0 to 2. When n exceeds the
// size, later laps overwrite what earlier ones stored.
void Buffer_RingPut(IBuffer* buffer, int64_t at, const uint8_t* bytes, int64_t n)
{
    while (n > 0) {
        const int64_t piece = n < buffer->size - at ? n : buffer->size - at;
        std::memmove(buffer->data + at, bytes, static_cast<size_t>(piece));
        bytes += piece;
        n -= piece;
        at = 0;
    }
}

void Buffer_RingGet(const IBuffer* buffer, int64_t at, uint8_t* bytes, int64_t n)
{
    while (n > 0) {
        const int64_t piece = n < buffer->size - at ? n : buffer->size - at;
        std::memmove(bytes, buffer->data + at, static_cast<size_t>(piece));
        bytes += piece;
        n -= piece;
        at = 0;
    }
}

int64_t Buffer_RingLaps(const IBuffer* buffer, int64_t at, int64_t n)
{
    // Ending exactly at the end is not a pass: with size 10 and at 8, n 2 gives 9 / 10 = 0 and n 3
    // gives 10 / 10 = 1.
    return n > 0 ? (at + n - 1) / buffer->size : 0;
}
