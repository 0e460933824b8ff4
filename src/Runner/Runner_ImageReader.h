// Checked reads from a loaded data image (the game data file or the debug-information file).
// Every chunk walk goes through one reader: a read must lie inside the image, a string must end
// inside it and a count must fit the bytes left. A failed check prints one line naming the image,
// the chunk and the entry being read, and answers false; the walk then gives up.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "the data files are little-endian and read in place");

// The four letters of a chunk id as a little-endian word: "GEN8" is 0x384E4547.
constexpr uint32_t ChunkId(const char (&letters)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(letters[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[3])) << 24;
}

// The id as four printable characters ('?' for any other byte) in a 5-byte buffer.
void ChunkId_Text(uint32_t id, char (&text)[5]);

class CImageReader {
public:
    // `label` names the image in failure lines ("game data", "debug information").
    CImageReader(uint8_t* base, size_t size, const char* label = "game data");

    uint8_t* Base() const { return m_base; }
    size_t Size() const { return m_size; }
    // The image offset of an address inside the image.
    size_t OffsetOf(const uint8_t* address) const { return static_cast<size_t>(address - m_base); }

    // What failure lines name: the chunk being read and the entry in it (-1: none).
    void SetChunk(uint32_t id);
    void ClearChunk()
    {
        m_chunk[0] = '\0';
        m_entry = -1;
    }
    void SetEntry(int64_t entry) { m_entry = entry; }

    // Quiet test: [offset, offset + length) lies inside the image.
    bool Fits(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }
    // The same, with a failure line naming `what`.
    bool Check(uint64_t offset, uint64_t length, const char* what);
    // [offset, offset + length) lies inside [first, end), a part of the image such as one chunk.
    bool CheckWithin(uint64_t offset, uint64_t length, uint64_t first, uint64_t end, const char* what);

    bool U8(uint64_t offset, uint8_t* value, const char* what) { return Read(offset, value, what); }
    bool U16(uint64_t offset, uint16_t* value, const char* what) { return Read(offset, value, what); }
    bool U32(uint64_t offset, uint32_t* value, const char* what) { return Read(offset, value, what); }
    bool U64(uint64_t offset, uint64_t* value, const char* what) { return Read(offset, value, what); }
    // Reads without a check, after Check or CheckWithin covered the bytes.
    uint32_t U32At(size_t offset) const
    {
        uint32_t value;
        std::memcpy(&value, m_base + offset, sizeof value);
        return value;
    }
    float F32At(size_t offset) const
    {
        float value;
        std::memcpy(&value, m_base + offset, sizeof value);
        return value;
    }

    // A zero-terminated text at `offset`: 0 gives nullptr; otherwise the text must end inside the
    // image.
    bool String(uint32_t offset, const char** text, const char* what);
    // A counted list: a u32 count at `offset` followed by count elements of `elementSize` bytes,
    // all inside [offset, end).
    bool List(uint64_t offset, uint64_t end, size_t elementSize, uint32_t* count, const char* what);

    // Prints the failure line "Bad <label> in chunk <id>, entry <n>: <reason>" and answers false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    template <typename T> bool Read(uint64_t offset, T* value, const char* what)
    {
        if (!Check(offset, sizeof(T), what))
            return false;
        std::memcpy(value, m_base + offset, sizeof(T));
        return true;
    }

    uint8_t* m_base;
    size_t m_size;
    const char* m_label;
    char m_chunk[5] = {};
    int64_t m_entry = -1;
};

// The first failure line of any reader since the last clear ("" when none): a load that fails
// names its reason with it where the debug log does not reach the standard error.
const std::string& Runner_FirstReadFailure();
void Runner_ClearReadFailure();
// A load that failed while the debug log goes to its file (a game started by another, whose log
// is open) writes the first failure line on the standard error as well; otherwise the log's
// waiting lines take it there.
void Runner_ShowReadFailure();
