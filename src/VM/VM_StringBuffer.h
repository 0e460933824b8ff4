// The growable text buffer that compiled code builds a string expression of several parts in:
// each part is appended in order, the finished text is copied into a new string value, and the
// length is set back to 0 so that the block serves the next expression. Main thread only.
#pragma once

#include <cstdint>

struct StringBuffer {
    char* data = nullptr;   // block from the memory manager, zero-terminated; nullptr before the first append
    uint32_t capacity = 0;  // bytes of the block
    uint32_t length = 0;    // characters in use

    StringBuffer() = default;
    ~StringBuffer();
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;
};

// Appends the text and answers the buffer, so that calls chain. A null text (or buffer) changes
// nothing. When the text and its terminator do not fit after the terminator in use, the block
// grows to 3/2 of its capacity (of the text's size plus one when empty), or to 3/2 of the needed
// size when that is still too small. A result longer than VALUE_TEXT_LIMIT is a run-time error
// and leaves the buffer as it was.
StringBuffer* StringBuffer_Append(StringBuffer* buffer, const char* text);
// Starts the next expression: length 0, the block kept.
void StringBuffer_Clear(StringBuffer* buffer);
// Frees the block; all three fields become 0.
void StringBuffer_Free(StringBuffer* buffer);
