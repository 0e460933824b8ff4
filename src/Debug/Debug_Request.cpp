/*
 * Decodes a request's fields in wire order. The typed readers all go through Take, which moves one
 * shared cursor and latches the failure flag, so reads after a failure come back empty.
 */
#include "Debug/Debug_Request.h"

#include <cstring>

#include "Networking/Networking_Framing.h"

const uint8_t* CDebugRequest::Take(size_t count)
{
    // Comparing with the bytes left cannot overflow as m_at + count could: at 8 of 10 bytes, a
    // count of 4 exceeds 2 and fails.
    if (m_failed || count > m_size - m_at) {
        m_failed = true;
        return nullptr;
    }
    const uint8_t* at = m_bytes + m_at;
    m_at += count;
    return at;
}

uint32_t CDebugRequest::U32()
{
    const uint8_t* at = Take(4);
    return at != nullptr ? Net_ReadWord(at) : 0;
}

uint64_t CDebugRequest::U64()
{
    const uint64_t low = U32();
    const uint64_t high = U32();
    // A half-read value is dropped, since low may have arrived when high did not.
    return m_failed ? 0 : low | high << 32;
}

float CDebugRequest::F32()
{
    const uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double CDebugRequest::F64()
{
    const uint64_t bits = U64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string CDebugRequest::String()
{
    const uint32_t length = U32();
    const uint8_t* at = Take(length);
    if (at == nullptr)
        return std::string();
    const auto* text = reinterpret_cast<const char*>(at);
    return std::string(text, strnlen(text, length));
}

std::vector<uint8_t> CDebugRequest::Bytes(size_t count)
{
    const uint8_t* at = Take(count);
    return at != nullptr ? std::vector<uint8_t>(at, at + count) : std::vector<uint8_t>();
}

void CDebugRequest::Skip(size_t count)
{
    Take(count);
}
