// CStream: a growable byte stream in memory with one read/write position and little-endian
// records (int32, double, boolean as int32, int32-length-prefixed texts and blocks). Resource
// records, data-structure text forms and zlib sub-streams (Support_StreamZlib.h) travel in it.
//
// The size is the capacity: writing past it grows the block (at least doubling, new bytes zeroed)
// and the size together, so after a run of writes the bytes written are the position, not the
// size. The position always lies in [0, size]; every way of moving it clamps to that range.
//
// A borrowing stream is a view of another stream's bytes: it never frees, grows or writes them.
// Its first write takes a private copy, after which it owns its bytes. A view must not outlive
// the stream it borrows from, nor be used after that stream grew or changed its data.
//
// Reads never run past the size: a record cut short by the end reads as 0 (false, null) and
// leaves the position at the end. Blocks handed out come from the memory manager (MEM_FREE).
// Main thread only.
#pragma once

#include <cstdint>

class TBitmap;

class CStream {
public:
    // A stream of `size` zeroed bytes (none for 0), position 0. A negative size, or one larger than
    // a stream can hold (CStream::kMaxSize), gives an empty stream.
    explicit CStream(int64_t size = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Largest size a stream grows to; writes that would need more fail.
    static constexpr int64_t kMaxSize = 0x7FFFFFFF;

    uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return static_cast<int32_t>(m_size); }
    int32_t GetPosition() const { return static_cast<int32_t>(m_position); }
    bool IsBorrowing() const { return m_borrows; }
    // Bytes between the position and the size.
    int64_t Remaining() const { return m_size - m_position; }
    // Moves the position, clamped to [0, size].
    void SetPosition(int64_t position);
    // Takes `data` (a block of the memory manager of at least `size` bytes) as its own bytes,
    // position 0; the previous bytes are freed unless borrowed. No copy is made.
    void SetData(void* data, int64_t size);
    // Origin 0 from the start, 1 from the position, 2 from the size; the result is clamped to
    // [0, size]; any other origin leaves the position. Answers the new position.
    int64_t Seek(int64_t offset, int origin);
    // The natively built game's seek: moves as Seek does and answers the position before the move.
    int64_t SeekLegacy(int64_t offset, int origin);

    // Copies min(n, remaining) bytes to dst and advances by that; 0 for a null dst or n <= 0.
    int64_t ReadBytes(void* dst, int64_t n);
    int64_t Read(void* dst, int64_t n) { return ReadBytes(dst, n); }
    // Writes n bytes at the position, growing as needed, and advances by n. 0 (nothing written)
    // for a null src, n <= 0, or when the stream would exceed kMaxSize.
    int64_t WriteBytes(const void* src, int64_t n);
    int64_t Write(const void* src, int64_t n) { return WriteBytes(src, n); }

    // Writes the bytes before the position to the file `name` (a plain path, "wb"). False when
    // there is nothing to write or the file cannot be written.
    bool SaveToFile(const char* name) const;
    // Replaces the bytes by those of the file `name` from byte `start` on (clamped to the file),
    // reading the save folder's copy when there is one, else the game folder's. False, with the
    // stream left empty, when neither exists. The position is kept (clamped to the new size).
    bool LoadFromFile(const char* name, int64_t start = 0);

    // Records: each grows the stream as WriteBytes does; false when nothing could be stored.
    bool WriteInteger(int32_t value);
    bool WriteReal(double value);
    bool WriteBoolean(bool value);  // int32 1 or 0
    // int32 length and the bytes, no terminator; a null or empty text is the length 0 alone.
    bool WriteString(const char* text);

    // 0 / false when fewer than 4 (8) bytes remain; the position then goes to the end.
    int32_t ReadInteger();
    double ReadReal();
    bool ReadBoolean();
    // Reads an int32 length, then a new zero-terminated text of that many bytes, clipped to what
    // remains. *out is null for a length of 0, a negative length (refused) or a length cut short
    // by the end. A null out reads nothing.
    void ReadString(char** out);
    // The same, answering a block of the bytes read plus a terminating zero; *length (when given)
    // receives the number of bytes read.
    uint8_t* ReadBlock(int32_t* length = nullptr);
    // Reads an int32 and moves the position by it, clamped to [0, size].
    void Skip();

    // Takes n bytes from `source` at its position. With borrow, this stream becomes a view of
    // them (size and position = the bytes taken; callers set the position to 0); without, they
    // are written at this stream's position. n is clipped to what the source has left, and the
    // source advances by the bytes taken. n = 0 takes a copy of the whole source from its start
    // (never a view) and leaves the source at its end. A null source, this stream itself or a
    // negative n take nothing. Answers the bytes taken.
    int64_t CopyFrom(CStream* source, int64_t n, bool borrow);
    int64_t CopyFromStream(CStream* source, int64_t n) { return CopyFrom(source, n, false); }
    // Reads an int32 n and answers a new stream (CStream_Delete) holding a copy of the next n
    // bytes (clipped), at position 0. n = 0 copies the whole stream from its start and leaves this
    // stream at its end; a negative n gives an empty stream.
    CStream* ReadSubStream();

    // Reads an int32 flag; when it is not 0, answers a new bitmap (deleted by the caller) loaded
    // from the zlib sub-stream that follows. Null for a flag of 0 or a sub-stream or image that
    // cannot be read.
    TBitmap* ReadBitmap();

    // *out becomes a new text of two upper-case hexadecimal digits per byte before the position
    // (null when the position is 0). Answers the position.
    int32_t ToHexText(char** out) const;
    // The bytes become those the text decodes to, two digits per byte (either case), position 0.
    // A final single digit is ignored, and so is any pair that is not two hexadecimal digits. A
    // null or empty text changes nothing.
    void FromHexText(const char* text);

    // Passes the bytes of [start, start + length) (length <= 0: up to the size; clipped to the
    // stream) through the substitution table of `seed`, which unscrambles. `reverse` applies the
    // inverse table, which scrambles.
    void ApplySubstitution(int32_t seed, int64_t start, int64_t length, bool reverse = false);

    // Sets the size to the position, so it counts the bytes written; the bytes beyond are zeroed
    // so later growth still finds zeros there.
    void TrimToPosition();

private:
    // Makes room for n bytes at the position; false when the stream would exceed kMaxSize.
    bool Reserve(int64_t n);
    // A borrowing stream takes a private copy of its bytes.
    void Unshare();
    // Frees owned bytes and leaves the stream empty.
    void Clear();
    // Reads a fixed-size record; false (value untouched) when it is cut short.
    bool ReadRecord(void* value, int64_t n);

    bool m_borrows = false;
    int64_t m_size = 0;
    int64_t m_position = 0;
    uint8_t* m_data = nullptr;
};

// Deletes a stream and its owned bytes; null is ignored.
void CStream_Delete(CStream* stream);

// The 256-entry byte substitution table of a seed (a permutation that unscrambles).
void CStream_BuildSubstitutionTable(int32_t seed, uint8_t table[256]);
