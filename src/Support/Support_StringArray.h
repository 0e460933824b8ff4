// Counted arrays of texts kept in the memory manager: an array block of text pointers, each text a
// block of its own (or null).
#pragma once

#include <cstdint>

// Frees every text of the array and the array itself; the array becomes null and the count 0.
// Nothing to free for a null array; a negative count frees only the array.
void StringArray_Clear(char*** strings, int32_t* count);
