/*
 * Holds a file's bytes in a vector with one position that reads, writes and seeks share. Seeking
 * keeps that position between 0 and kMaxSize, and WriteBytes relies on this when it works out the
 * room left. Save hands the used bytes to the file layer, which replaces the file as a whole.
 */
#include "LoadSave/LoadSaveContents.h"

#include <algorithm>
#include <cstring>

#include "LoadSave/LoadSave.h"

CLoadSaveContents::CLoadSaveContents(const void* bytes, size_t size)
    : m_bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size),
      m_used(static_cast<int64_t>(size))
{
}

int64_t CLoadSaveContents::Seek(int base, int64_t offset)
{
    switch (base) {
    case 0:
        m_position = std::clamp<int64_t>(offset, 0, kMaxSize);
        break;
    case 1:
        // Bounded both ways, so no sum can overflow.
        m_position = std::clamp<int64_t>(m_position + std::clamp<int64_t>(offset, -kMaxSize, kMaxSize), 0, kMaxSize);
        break;
    case 2:
        // An offset above the size stops at the start: with 10 bytes, 3 gives position 7 and 20
        // gives 0.
        m_position = Size() - std::clamp<int64_t>(offset, 0, Size());
        break;
    default:
        break;
    }
    return m_position;
}

int CLoadSaveContents::Peek() const
{
    return m_position < Size() ? m_bytes[static_cast<size_t>(m_position)] : -1;
}

int CLoadSaveContents::Read()
{
    const int byte = Peek();
    if (byte >= 0)
        ++m_position;
    return byte;
}

size_t CLoadSaveContents::ReadBytes(void* destination, size_t elementSize, size_t count)
{
    if (destination == nullptr || elementSize == 0 || count == 0 || m_position >= Size())
        return 0;
    const size_t left = static_cast<size_t>(Size() - m_position);
    // Dividing avoids a product that could overflow. A part element is still copied: with 10 bytes
    // left, 3 elements of 4 give 10 bytes, not 8.
    const size_t wanted = count > left / elementSize ? left : elementSize * count;
    memcpy(destination, m_bytes.data() + m_position, wanted);
    m_position += static_cast<int64_t>(wanted);
    return wanted;
}

size_t CLoadSaveContents::WriteBytes(const void* source, size_t elementSize, size_t count)
{
    if (source == nullptr || elementSize == 0 || count == 0)
        return 0;
    const size_t room = static_cast<size_t>(kMaxSize - m_position);
    // Refused before anything changes, so a write is stored whole or not at all.
    if (count > room / elementSize)
        return 0;
    const size_t total = elementSize * count;
    const size_t end = static_cast<size_t>(m_position) + total;
    if (end > m_bytes.size())
        m_bytes.resize(end);
    memcpy(m_bytes.data() + m_position, source, total);
    m_position = static_cast<int64_t>(end);
    m_used = std::max(m_used, m_position);
    return total;
}

bool CLoadSaveContents::Save(const char* name) const
{
    return LoadSave_WriteSaveFile(name, m_bytes.data(), static_cast<size_t>(m_used));
}
