// The table of buffers that scripts and the engine address by id.
#pragma once

#include <cstdint>

class IBuffer;

// The buffer of an id; nullptr outside the table or for an empty entry.
IBuffer* Buffer_Get(int32_t id);
// The first empty entry; when there is none the table doubles (32 entries when empty) and the
// first new entry is given.
int32_t Buffer_FindFreeSlot();
// Puts a buffer into the first free entry and answers its id; the table owns it from then on.
int32_t Buffer_Add(IBuffer* buffer);
// A fast buffer for kind 3, a standard buffer of that kind otherwise; answers its id, -1 for a
// size outside 0 .. kBufferMaxSize.
int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment);
// A fixed buffer of alignment 1 over existing bytes (freed with it when `owns`); answers its id.
int32_t Buffer_CreateWrapper(uint8_t* bytes, int32_t size, bool owns);
// Destroys the buffer of an id and empties its entry; ids outside the table are ignored.
void Buffer_Delete(int32_t id);
// Destroys every buffer and empties the table (shutdown).
void Buffer_DeleteAll();
// Entries in the table, empty ones included.
int32_t Buffer_TableSize();
