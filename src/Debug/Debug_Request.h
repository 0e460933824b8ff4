// A debugger request read field by field within its own bytes: a field that would run past the
// message marks the read as failed and reads as zero, so a short or lying request never reads
// memory beyond what arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDebugRequest {
public:
    CDebugRequest(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    uint32_t U32();
    int32_t S32() { return static_cast<int32_t>(U32()); }
    float F32();
    uint64_t U64();
    double F64();
    // u32 length, then that many bytes; the text ends at its first zero.
    std::string String();
    // `count` raw bytes.
    std::vector<uint8_t> Bytes(size_t count);
    void Skip(size_t count);

    bool Failed() const { return m_failed; }
    size_t Left() const { return m_failed ? 0 : m_size - m_at; }

private:
    // The next `count` bytes, nullptr (and the read failed) when they are not all there.
    const uint8_t* Take(size_t count);

    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    bool m_failed = false;
};
