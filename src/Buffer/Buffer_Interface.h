// The engine's binary buffer: a block of bytes with a read/write position, typed little-endian
// reads and writes at aligned positions, random access, seeking, copying, filling, files, base64
// and digests. Three standard kinds (fixed, grow, wrap) and a byte-only fast kind.
//
// Every access is bounds-checked: bad offsets, sizes and types answer codes or do nothing, and a
// grow buffer never grows past kBufferMaxSize.
#pragma once

#include <cstdint>

#include "Value/Code_Value.h"

enum BufferKind : int32_t {
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
};

// Element type codes of the typed operations.
enum BufferType : int32_t {
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,  // size only: never written or read
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_TEXT = 11,  // zero-terminated
    BUFFER_U64 = 12,   // the 8 raw payload bytes of a value
};

// Answers of the typed operations.
constexpr int32_t kBufferOk = 0;
constexpr int32_t kBufferUnsupportedType = -1;
constexpr int32_t kBufferNoRoom = -2;
constexpr int32_t kBufferEnd = -3;  // also the value a read past the end gives
constexpr int32_t kBufferFastOnlyBytes = -4;

// The largest size a buffer may have: its block (size + alignment) must stay within 31 bits.
constexpr int32_t kBufferMaxAlignment = 512;
constexpr int32_t kBufferMaxSize = INT32_MAX - kBufferMaxAlignment;

// The size of an element type; 0 for texts and unknown codes.
int32_t Buffer_TypeSize(int32_t type);
// The alignment a requested one gives: the smallest power of two not below (requested & 511),
// 1 for 0.
int32_t Buffer_NormaliseAlignment(int32_t requested);

class IBuffer {
public:
    uint8_t* raw = nullptr;   // the block as allocated
    int32_t rawSize = 0;      // size + alignment
    uint8_t* data = nullptr;  // byte 0 of the buffer, aligned inside raw
    int32_t size = 0;
    int32_t alignment = 1;
    int32_t kind = BUFFER_GROW;
    int32_t position = 0;
    int32_t used = 0;                                // highest end of any write, never above size
    int32_t wrapOffset = 0;                          // wrap buffers: stream position minus position, modulo alignment
    ScriptValue scratch = ScriptValue::Undefined();  // passes texts through the typed operations
    bool owns = true;

    // Empty grow buffer of alignment 1.
    IBuffer() = default;
    // A cleared buffer of `size` bytes (a size outside 0 .. kBufferMaxSize gives an empty one).
    IBuffer(int32_t size, int32_t kind, int32_t alignment);
    // A buffer over existing bytes (not aligned); when it owns them (a block of the memory
    // manager) it frees them at the end.
    IBuffer(uint8_t* bytes, int32_t size, int32_t kind, int32_t alignment, bool owns);
    virtual ~IBuffer();

    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // Writes one element at the aligned position and advances: kBufferOk, kBufferUnsupportedType
    // or kBufferNoRoom.
    virtual int32_t Write(int32_t type, const ScriptValue* value);
    // Reads one element at the aligned position into out (released first) and advances; at the end
    // out becomes the real -3 and the answer is kBufferEnd.
    virtual int32_t Read(int32_t type, ScriptValue* out);
    // Moves the position (base 0 start, 1 relative, 2 end) and answers the new position.
    virtual int32_t Seek(int32_t base, int32_t offset);
    // Element at an offset, without alignment or moving the position; real 0 when absent.
    virtual void Peek(int32_t offset, int32_t type, ScriptValue* out);
    virtual void Poke(int32_t offset, int32_t type, const ScriptValue* value);
    // The range's bytes as the whole content of a file in the save folder.
    virtual bool Save(const char* name, int32_t offset, int32_t size);
    // Inserts a file's bytes (save folder first, then game folder); false for web addresses and
    // missing files.
    virtual bool Load(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset);
    // out becomes the standard base64 text of the range; false (out unchanged) when the text
    // would be longer than VALUE_TEXT_LIMIT.
    virtual bool Base64Encode(ScriptValue* out, int32_t offset, int32_t size);
    // Inserts the decoded bytes of a base64 text; false for a missing text.
    virtual bool Base64Decode(const char* text, int32_t destinationOffset, int32_t size);
    // out becomes the lowercase hexadecimal digest of the range; an empty buffer leaves out alone.
    virtual void MD5(ScriptValue* out, int32_t offset, int32_t size);
    virtual void SHA1(ScriptValue* out, int32_t offset, int32_t size);
    // Replaces the block by a cleared one of newSize keeping the common bytes; false (nothing
    // changed) for a size below 1 or above kBufferMaxSize, or when a stop request (Support_Stop.h)
    // came while the bytes were copied.
    virtual bool Resize(int32_t newSize);
    // The same, but false (nothing changed) also when the system has no memory for the new block,
    // where Resize ends the process: for a growth the caller can do without.
    bool TryResize(int32_t newSize);
    // Copies a range of this buffer into another (or the same) buffer.
    virtual void Copy(int32_t sourceOffset, int32_t size, IBuffer* destination, int32_t destinationOffset);
    // Fills a range with elements and gaps; stride -1 aligns the elements to the alignment.
    virtual void Fill(int32_t offset, int32_t size, int32_t type, const ScriptValue* value, int32_t stride,
                      bool zeroGaps);
    // Slots kept for the layout of the interface; the buffers do nothing there.
    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;

    // A text as type 11; nullptr is written as the one-byte text 0x04.
    int32_t WriteString(const char* text);
    // A type-11 text as a new block (the caller frees it); the one-byte text 0x04 and a read at the
    // end give nullptr. `ok` (optional) tells a read at the end from a stored missing text.
    char* ReadString(bool* ok = nullptr);

    // Raw bytes at the position (no alignment); answer the bytes moved.
    int32_t WriteBytes(const void* bytes, int32_t elementSize, int32_t count);
    int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count);

    // A new block (the caller frees it) with a copy of the range; *outSize receives its length.
    // nullptr with size 0 for an empty range.
    uint8_t* ExtractRange(int32_t offset, int32_t size, int32_t* outSize);
    // Copies bytes in at an offset: grow and empty buffers grow, wrap buffers wrap.
    int32_t InsertBytes(const uint8_t* bytes, int32_t length, int32_t sourceOffset, int32_t size,
                        int32_t destinationOffset);

protected:
    // Where the next typed access starts: the position aligned and, in a wrap buffer, brought
    // inside with the wrap offset that goes with it. Nothing is changed until the access commits.
    struct Cursor {
        int64_t position;
        int32_t wrapOffset;
    };
    // False when there is no such place (an empty wrap buffer, or beyond what can be addressed).
    bool PrepareAccess(Cursor* cursor) const;
    // Moves the committed position n bytes past the cursor (wrapping in a wrap buffer) and raises
    // `used` over the bytes written when `wrote`.
    void Advance(const Cursor& cursor, int64_t n, bool wrote);
    // Grows a grow buffer to hold `need` bytes: max(need, twice the size, 1), within
    // kBufferMaxSize; false (with a message, nothing changed) when need is above that.
    bool GrowFor(int64_t need);
    // Resize and TryResize.
    bool ResizeTo(int32_t newSize, bool fallible);
    // Raises `used` to the end of a write, never above size.
    void RaiseUsed(int64_t end);
    // Points data at the first multiple of alignment inside raw.
    void AlignData();
};

// Copies size bytes (negative: all) from src at sourceOffset into dst at destinationOffset; see the
// wrap and growth rules of the buffers. Answers the destination offset after the copy, -1 when
// nothing could be copied (no destination or source, or the destination could not grow).
int32_t IBuffer_CopyMemory(IBuffer* dst, const uint8_t* src, int32_t sourceLength, int32_t sourceOffset, int32_t size,
                           int32_t destinationOffset, bool grow, bool destinationWraps, bool sourceWraps);
