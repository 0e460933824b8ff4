// The bytes of an in-memory file: a block that grows as it is written, with a read/write position.
// Follows the rules of a growing binary buffer of alignment 1: the position may stand past the end
// (reads there find nothing, a write there fills the gap with zeros), and `Used` is the highest
// end of any write, never above the size (a block made from bytes starts fully used).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CLoadSaveContents {
public:
    // A block never grows beyond this many bytes; a write that would is refused.
    static constexpr int64_t kMaxSize = INT32_MAX;

    CLoadSaveContents() = default;
    CLoadSaveContents(const void* bytes, size_t size);

    int64_t Size() const { return static_cast<int64_t>(m_bytes.size()); }
    int64_t Used() const { return m_used; }
    int64_t Position() const { return m_position; }
    const uint8_t* Data() const { return m_bytes.data(); }

    // Base 0: from the start; 1: from the position; 2: back from the end. A negative offset
    // counts as 0 for bases 0 and 2; a relative move below 0 stops at 0; another base changes
    // nothing. Answers the new position.
    int64_t Seek(int base, int64_t offset);
    // The byte at the position (0..255) or -1 at or past the end; the position stays.
    int Peek() const;
    // As Peek, moving past the byte read; at or past the end nothing moves.
    int Read();
    // Up to elementSize * count bytes from the position, as many as remain; answers the number read.
    size_t ReadBytes(void* destination, size_t elementSize, size_t count);
    // elementSize * count bytes at the position, growing the block as needed; answers the number
    // written (0 when the block would pass kMaxSize).
    size_t WriteBytes(const void* source, size_t elementSize, size_t count);
    // Writes the used bytes as the whole file `name` in the save folder.
    bool Save(const char* name) const;

private:
    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
    int64_t m_used = 0;
};
