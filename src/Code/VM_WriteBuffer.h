// A growable code buffer: the bytecode generator appends words to one for the code and one for
// the line table, then finishes it, and the code unit owns it as a plain VMBuffer.
#pragma once

#include <cstdint>

#include "VM/Code_VMBuffer.h"

struct VMWriteBuffer : VMBuffer {
    // Largest number of bytes a buffer may hold.
    static constexpr int32_t MAX_BYTES = 0x40000000;

    // An empty buffer with room for `capacity` bytes (at least 4).
    explicit VMWriteBuffer(int32_t capacity);

    // Appends `count` words, doubling the capacity as often as needed. False, with nothing
    // appended, when the buffer would pass MAX_BYTES.
    bool Append(const uint32_t* words, int32_t count);
    bool Append(uint32_t word) { return Append(&word, 1); }
    // Replaces the word written at byte offset `position`; false for a position not yet written
    // or not on a word boundary.
    bool Patch(int32_t position, uint32_t word);
    // The word at byte offset `position` of what was written; 0 outside it.
    uint32_t WordAt(int32_t position) const;
    // Bytes written so far.
    int32_t Written() const { return m_cursor; }
    int32_t Capacity() const { return m_capacity; }
    // The written bytes become the buffer's size.
    void Finish() { size = m_cursor; }

private:
    int32_t m_capacity;
    int32_t m_cursor = 0;
};
