// Records of typed values in a buffer, as the saved-game records use them: integers as s32 or u32,
// reals as f32 or f64 and texts as zero-terminated strings, each through the buffer's typed
// writes and reads. The reader keeps one failure flag that any short or damaged read sets, so a
// record is checked once at its end; counts are checked against the bytes left, so a damaged
// record cannot make its reader allocate or loop beyond what the buffer could hold.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

// The bytes from the position to the end (one lap of a wrap buffer); never negative.
int64_t Buffer_BytesLeft(const IBuffer* buffer);

struct BufferRecordWriter {
    IBuffer* buffer;
    void Int(int32_t number);
    void U32(uint32_t number);
    void Float(float number);
    void Double(double number);
    // nullptr is written as the missing text.
    void Text(const char* text);
};

struct BufferRecordReader {
    IBuffer* buffer;
    bool ok = true;  // cleared by the first read that fails; later reads answer 0

    int32_t Int();
    // 1 for any value other than 0.
    uint8_t Flag();
    uint32_t U32();
    float Float();
    double Double();
    // A text; *present (optional) is false for the missing text, which reads as "".
    std::string Text(bool* present = nullptr);
    // A count of items of at least `bytesEach` bytes each that the rest of the buffer can hold;
    // anything else (negative, too large) clears ok and answers 0.
    int32_t Count(int64_t bytesEach);
};
