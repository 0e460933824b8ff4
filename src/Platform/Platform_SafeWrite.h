// Writing to a file descriptor without the heap or locks, for fatal paths (out of memory, signals).
#pragma once

#include <cstddef>

// Writes all `length` bytes unless the descriptor refuses; async-signal-safe.
void Platform_WriteAll(int fd, const char* text, size_t length);
// The same for a zero-terminated text.
void Platform_WriteText(int fd, const char* text);
