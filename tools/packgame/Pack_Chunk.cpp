/*
 * Appends values low byte first to a growing payload and notes which words can be resolved only
 * later. String and Offset each leave a zero word and record its position, counted from the
 * payload's start, for the layout pass to patch.
 */
#include "packgame/Pack_Chunk.h"

#include <cstring>

namespace packgame {

CPackChunk::CPackChunk(const char* id)
{
    std::memset(m_id, 0, sizeof(m_id));
    // At most four characters are copied, so the fifth byte keeps the zero that ends the id.
    std::strncpy(m_id, id, 4);
}

void CPackChunk::U8(uint8_t value)
{
    m_data.push_back(value);
}

void CPackChunk::U16(uint16_t value)
{
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void CPackChunk::U32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        U8(static_cast<uint8_t>(value >> shift));
}

void CPackChunk::U64(uint64_t value)
{
    U32(static_cast<uint32_t>(value));
    U32(static_cast<uint32_t>(value >> 32));
}

void CPackChunk::F32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    U32(bits);
}

void CPackChunk::F64(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    U64(bits);
}

void CPackChunk::Bytes(const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + size);
}

void CPackChunk::Align(uint32_t alignment)
{
    if (alignment == 0)
        return;
    // A payload of 13 bytes aligned to 8 gets three zeros and ends at 16.
    while (m_data.size() % alignment != 0)
        U8(0);
}

void CPackChunk::String(const std::string& text)
{
    // The position is noted before the placeholder is added, so it points at the placeholder
    // itself.
    m_strings.push_back(SStringRef{Size(), text});
    U32(0);
}

void CPackChunk::Offset(SPackLabel target)
{
    SetOffset(Reserve32(), target);
}

uint32_t CPackChunk::Reserve32()
{
    const uint32_t pos = Size();
    U32(0);
    return pos;
}

void CPackChunk::SetU32(uint32_t pos, uint32_t value)
{
    // A position whose four bytes do not all lie in the payload is ignored; nothing is grown.
    if (static_cast<size_t>(pos) + 4 > m_data.size())
        return;
    for (int i = 0; i < 4; ++i)
        m_data[pos + i] = static_cast<uint8_t>(value >> (8 * i));
}

void CPackChunk::SetOffset(uint32_t pos, SPackLabel target)
{
    if (target.chunk == nullptr) {
        SetU32(pos, 0);
        return;
    }
    m_offsets.push_back(SOffsetRef{pos, target});
}

uint32_t CPackChunk::BeginList(uint32_t count)
{
    U32(count);
    const uint32_t first = Size();
    for (uint32_t i = 0; i < count; ++i)
        U32(0);
    return first;
}

}  // namespace packgame
