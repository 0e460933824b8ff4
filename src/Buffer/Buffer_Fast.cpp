/*
 * Gives single-byte access in which Write and Read check the type, then the bounds, and step the
 * shared position by one only on success, while Peek and Poke take their own offset and leave that
 * position alone.
 */
#include "Buffer/Buffer_Fast.h"

#include "Buffer/Buffer_Element.h"

int32_t Buffer_Fast::Write(int32_t type, const ScriptValue* value)
{
    if (type != BUFFER_U8)
        return kBufferFastOnlyBytes;
    if (position < 0 || position >= size)
        return kBufferNoRoom;
    BufferElement element;
    // The answer can be ignored because encoding as BUFFER_U8 cannot fail and fills exactly one
    // byte.
    BufferElement_Encode(BUFFER_U8, value, &element);
    data[position++] = element.bytes[0];
    return kBufferOk;
}

int32_t Buffer_Fast::Read(int32_t type, ScriptValue* out)
{
    Buffer_SetReal(out, 0.0);
    if (type != BUFFER_U8)
        return kBufferFastOnlyBytes;
    if (position < 0 || position >= size)
        return kBufferNoRoom;
    out->real = data[position++];
    return kBufferOk;
}

void Buffer_Fast::Peek(int32_t offset, int32_t type, ScriptValue* out)
{
    Buffer_SetReal(out, 0.0);
    if (type == BUFFER_U8 && offset >= 0 && offset < size)
        out->real = data[offset];
}

void Buffer_Fast::Poke(int32_t offset, int32_t type, const ScriptValue* value)
{
    if (type != BUFFER_U8 || offset < 0 || offset >= size)
        return;
    BufferElement element;
    BufferElement_Encode(BUFFER_U8, value, &element);
    data[offset] = element.bytes[0];
}
