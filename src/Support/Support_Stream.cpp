/*
 * Keeps a byte block, its size, a position and a flag for lent bytes in step while records are
 * read, written and copied between streams. Writes pass through WriteBytes, where Reserve makes
 * room and first has Unshare replace a lent block by a private copy. Fixed-size reads pass through
 * ReadRecord, and blocks, texts, skips and sub-streams start with the integer it yields. CopyFrom
 * either writes a copy or turns the stream into a view, and the substitution pass calls Unshare
 * itself because it edits bytes without reserving room.
 */
#include "Support/Support_Stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Platform/MemoryManager.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

CStream::CStream(int64_t size)
{
    if (size <= 0 || size > kMaxSize)
        return;
    m_data = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(static_cast<size_t>(size)));
    m_size = size;
}

CStream::~CStream()
{
    Clear();
}

void CStream_Delete(CStream* stream)
{
    delete stream;
}

void CStream::Clear()
{
    // A lent block belongs to the stream it came from, so a view only forgets the pointer.
    if (!m_borrows)
        MEM_FREE(m_data);
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    m_borrows = false;
}

void CStream::SetPosition(int64_t position)
{
    m_position = std::clamp<int64_t>(position, 0, m_size);
}

void CStream::SetData(void* data, int64_t size)
{
    // Handing the stream its own block again must not free it, as the pointer is stored right
    // after. A view is cleared in either case, which frees nothing.
    if (data != m_data || m_borrows)
        Clear();
    m_data = static_cast<uint8_t*>(data);
    m_size = data == nullptr ? 0 : std::clamp<int64_t>(size, 0, kMaxSize);
    m_position = 0;
    m_borrows = false;
}

int64_t CStream::Seek(int64_t offset, int origin)
{
    int64_t base;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = m_position;
        break;
    case 2:
        base = m_size;
        break;
    default:
        return m_position;
    }
    // Both terms lie well inside int64, so only the offset needs clamping against overflow.
    SetPosition(base + std::clamp<int64_t>(offset, -kMaxSize - 1, kMaxSize + 1));
    return m_position;
}

int64_t CStream::SeekLegacy(int64_t offset, int origin)
{
    const int64_t before = m_position;
    Seek(offset, origin);
    return before;
}

void CStream::Unshare()
{
    if (!m_borrows)
        return;
    const uint8_t* lent = m_data;
    m_data = m_size > 0 ? static_cast<uint8_t*>(MEM_ALLOC(static_cast<size_t>(m_size))) : nullptr;
    if (m_size > 0)
        std::memcpy(m_data, lent, static_cast<size_t>(m_size));
    m_borrows = false;
}

bool CStream::Reserve(int64_t n)
{
    // Written as a subtraction so that a huge n cannot overflow a sum with the position.
    if (n > kMaxSize - m_position)
        return false;
    // Comes before the size check because the caller writes in place even when nothing has to
    // grow, and because a lent block must not reach MEM_REALLOC.
    Unshare();
    const int64_t needed = m_position + n;
    if (needed <= m_size)
        return true;
    // With size 100 and position 90, 20 more bytes need 110 and the block grows to 200; 300 more
    // need 390 and it grows to just that. An empty stream grows to exactly what its first write
    // needs.
    const int64_t grown = std::max(std::min(2 * m_size, kMaxSize), needed);
    m_data = static_cast<uint8_t*>(MEM_REALLOC(m_data, static_cast<size_t>(grown)));  // new bytes zeroed
    m_size = grown;
    return true;
}

void CStream::TrimToPosition()
{
    // A view only shrinks its size here, since zeroing the tail would change the lender's bytes.
    if (!m_borrows && m_position < m_size)
        std::memset(m_data + m_position, 0, static_cast<size_t>(m_size - m_position));
    m_size = m_position;
}

int64_t CStream::ReadBytes(void* dst, int64_t n)
{
    const int64_t count = std::min(n, Remaining());
    if (dst == nullptr || count <= 0)
        return 0;
    std::memcpy(dst, m_data + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

int64_t CStream::WriteBytes(const void* src, int64_t n)
{
    if (src == nullptr || n <= 0)
        return 0;
    // A source inside this stream's own block is found again after the block moves.
    const auto at = reinterpret_cast<uintptr_t>(src);
    const auto base = reinterpret_cast<uintptr_t>(m_data);
    // Reserve may move an owned block, so a source inside it is kept as an offset from the old
    // base. A view needs no such step: Unshare copies the lent block without freeing it, and the
    // source pointer stays good.
    const bool inside = !m_borrows && m_data != nullptr && at >= base && at < base + static_cast<uintptr_t>(m_size);
    if (!Reserve(n))
        return 0;
    if (inside)
        src = m_data + (at - base);
    // The source may overlap the bytes being written when it lies in this same block, which memcpy
    // does not allow.
    std::memmove(m_data + m_position, src, static_cast<size_t>(n));
    m_position += n;
    return n;
}

bool CStream::WriteInteger(int32_t value)
{
    return WriteBytes(&value, sizeof value) == sizeof value;
}

bool CStream::WriteReal(double value)
{
    return WriteBytes(&value, sizeof value) == sizeof value;
}

bool CStream::WriteBoolean(bool value)
{
    return WriteInteger(value ? 1 : 0);
}

bool CStream::WriteString(const char* text)
{
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    // Room for the length and the text is reserved at once, so neither write below can fail and
    // leave a length without its text. The text \"abc\" takes 7 bytes.
    if (length > static_cast<size_t>(kMaxSize - 4) || !Reserve(4 + static_cast<int64_t>(length)))
        return false;
    WriteInteger(static_cast<int32_t>(length));
    WriteBytes(text, static_cast<int64_t>(length));
    return true;
}

bool CStream::ReadRecord(void* value, int64_t n)
{
    if (Remaining() < n) {
        // Going to the end makes the reads that follow come up short too, instead of taking
        // leftover bytes for a new record.
        m_position = m_size;
        return false;
    }
    ReadBytes(value, n);
    return true;
}

int32_t CStream::ReadInteger()
{
    int32_t value = 0;
    return ReadRecord(&value, sizeof value) ? value : 0;
}

double CStream::ReadReal()
{
    double value = 0.0;
    return ReadRecord(&value, sizeof value) ? value : 0.0;
}

bool CStream::ReadBoolean()
{
    return ReadInteger() != 0;
}

uint8_t* CStream::ReadBlock(int32_t* length)
{
    if (length != nullptr)
        *length = 0;
    const int32_t stored = ReadInteger();
    if (stored <= 0)
        return nullptr;
    // The block is sized by what remains, not by the stored length: a stored 1000 with 10 bytes
    // left allocates 11. The extra byte stays zero and ends the text. A positive length with
    // nothing left gives a block holding just that zero.
    const int64_t count = std::min<int64_t>(stored, Remaining());
    auto* block = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(static_cast<size_t>(count) + 1));
    ReadBytes(block, count);
    if (length != nullptr)
        *length = static_cast<int32_t>(count);
    return block;
}

void CStream::ReadString(char** out)
{
    if (out != nullptr)
        *out = reinterpret_cast<char*>(ReadBlock());
}

void CStream::Skip()
{
    const int32_t distance = ReadInteger();
    // The distance counts from behind the integer just read: a distance of 8 read at position 0
    // leads to 12. A negative one moves back.
    SetPosition(m_position + distance);
}

int64_t CStream::CopyFrom(CStream* source, int64_t n, bool borrow)
{
    if (source == nullptr || source == this || n < 0)
        return 0;
    // Checked before borrow, so a count of 0 makes a copy even when a view was asked for.
    if (n == 0) {
        source->m_position = 0;
        const int64_t taken = WriteBytes(source->m_data, source->m_size);
        source->m_position = source->m_size;
        return taken;
    }
    const int64_t count = std::min(n, source->Remaining());
    const uint8_t* from = source->m_data + source->m_position;
    int64_t taken = count;
    if (borrow) {
        // Frees the bytes this stream owned before it takes the lent pointer. When nothing is left
        // to lend it stays empty and is not marked as borrowing.
        Clear();
        if (count > 0) {
            m_data = const_cast<uint8_t*>(from);
            m_size = count;
            m_position = count;
            m_borrows = true;
        }
    } else {
        taken = WriteBytes(from, count);
    }
    // A failed write took 0 bytes, so the source then stays where it was.
    source->m_position += taken;
    return taken;
}

CStream* CStream::ReadSubStream()
{
    const int32_t stored = ReadInteger();
    auto* sub = new CStream();
    if (stored >= 0)
        sub->CopyFrom(this, stored, false);
    // CopyFrom leaves the position behind the copied bytes, so it is set back for the reader.
    sub->m_position = 0;
    return sub;
}

int32_t CStream::ToHexText(char** out) const
{
    if (out != nullptr) {
        *out = nullptr;
        if (m_position > 0) {
            auto* text = static_cast<char*>(MEM_ALLOC(static_cast<size_t>(m_position) * 2 + 1));
            for (int64_t i = 0; i < m_position; ++i) {
                text[2 * i] = kHexDigits[m_data[i] >> 4];
                text[2 * i + 1] = kHexDigits[m_data[i] & 0x0F];
            }
            text[2 * m_position] = '\0';
            *out = text;
        }
    }
    return static_cast<int32_t>(m_position);
}

void CStream::FromHexText(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    const size_t pairs = std::strlen(text) / 2;
    if (pairs > static_cast<size_t>(kMaxSize))
        return;
    auto* bytes = static_cast<uint8_t*>(MEM_ALLOC_CLEAR(pairs));
    size_t count = 0;
    for (size_t i = 0; i < pairs; ++i) {
        // Pairs sit at fixed offsets and a bad one does not shift the next. \"0AZZ1B\" gives 0A
        // and 1B, but \"0A 1B\" splits into \"0A\", \" 1\" and a lone \"B\", and gives only 0A.
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high >= 0 && low >= 0)
            bytes[count++] = static_cast<uint8_t>(high << 4 | low);
    }
    if (count == 0) {
        MEM_FREE(bytes);  // nothing decoded: an empty stream without a block
        bytes = nullptr;
    }
    SetData(bytes, static_cast<int64_t>(count));
}

void CStream_BuildSubstitutionTable(int32_t seed, uint8_t table[256])
{
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    // Fisher-Yates shuffle driven by a 32-bit linear congruential generator (its high bits).
    uint32_t state = static_cast<uint32_t>(seed) ^ 0x5DEECE66u;
    for (int i = 255; i > 0; --i) {
        // Unsigned arithmetic wraps at 32 bits, so a seed yields the same table on every platform.
        // Changing the constants, the shift or the loop direction would make data scrambled
        // earlier unreadable.
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
        std::swap(table[i], table[j]);
    }
}

void CStream::ApplySubstitution(int32_t seed, int64_t start, int64_t length, bool reverse)
{
    const int64_t first = std::clamp<int64_t>(start, 0, m_size);
    // The length is capped by what lies behind first before it is added, so it cannot overflow. In
    // a stream of 100 bytes, start 90 with length 50 ends at 100.
    const int64_t end = length <= 0 ? m_size : first + std::min(length, m_size - first);
    if (first >= end)
        return;
    uint8_t table[256];
    CStream_BuildSubstitutionTable(seed, table);
    if (reverse) {
        uint8_t inverse[256];
        // The table is built by swaps alone, so each value occurs once and the inverse has no
        // gaps: if table[5] is 200, inverse[200] is 5.
        for (int i = 0; i < 256; ++i)
            inverse[table[i]] = static_cast<uint8_t>(i);
        std::memcpy(table, inverse, sizeof table);
    }
    Unshare();
    for (int64_t i = first; i < end; ++i)
        m_data[i] = table[m_data[i]];
}
