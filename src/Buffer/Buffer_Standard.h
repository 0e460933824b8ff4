// The fixed, grow and wrap buffers: every operation as the buffer interface defines it.
#pragma once

#include "Buffer/Buffer_Interface.h"

class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
    Buffer_Standard() = default;
    ~Buffer_Standard() override;

    void Reserved1() override {}
    void Reserved2() override {}
};
