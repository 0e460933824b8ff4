// The fast buffer: unsigned bytes only, no alignment; `used` is not kept.
#pragma once

#include "Buffer/Buffer_Interface.h"

class Buffer_Fast : public IBuffer {
public:
    Buffer_Fast(int32_t size, int32_t alignment) : IBuffer(size, BUFFER_FAST, alignment) {}

    // kBufferFastOnlyBytes for any type but 1, kBufferNoRoom at the end.
    int32_t Write(int32_t type, const ScriptValue* value) override;
    int32_t Read(int32_t type, ScriptValue* out) override;
    void Peek(int32_t offset, int32_t type, ScriptValue* out) override;
    void Poke(int32_t offset, int32_t type, const ScriptValue* value) override;

    void Reserved1() override {}
    void Reserved2() override {}
};
