// Helpers of the buffer tests: real arguments made in place, self-releasing values and byte views.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Buffer/Buffer_Element.h"
#include "Buffer/Buffer_Interface.h"
#include "Value/ValueTestSupport.h"

using CValue = CValueHolder;

// A real value living to the end of the full expression: buffer.Write(BUFFER_U8, Real(1)).
struct CReal {
    ScriptValue value;
    explicit CReal(double x) : value(ScriptValue::Real(x)) {}
    operator const ScriptValue*() const { return &value; }
};

inline CReal Real(double x)
{
    return CReal(x);
}

// The first n bytes of a buffer (all of them by default).
inline std::vector<uint8_t> Bytes(const IBuffer& buffer, int32_t n = -1)
{
    if (n < 0)
        n = buffer.size;
    return std::vector<uint8_t>(buffer.data, buffer.data + n);
}

// Expected bytes as the tests spell them: V{'a', 'b'}.
using V = std::vector<uint8_t>;

// Copies a C string's bytes to the start of a buffer's data, without the terminator.
inline void Put(IBuffer& buffer, const char* bytes)
{
    std::memcpy(buffer.data, bytes, std::strlen(bytes));
}
