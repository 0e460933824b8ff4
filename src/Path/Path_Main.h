// The path table: records and names in two parallel arrays indexed by path index. Indexes never
// move; deleting empties a slot. Filled from the game data's "PATH" chunk and grown by scripts.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Path/Path_Class.h"

class CImageReader;
class CStream;

// Program start: an empty table.
void Path_Init();
// Deletes every path and both arrays; count 0 (before the chunks are read, and at shutdown).
void Path_FreeAll();

// Reads a "PATH" payload lying in the image of `reader`: a u32 count and that many u32 entry
// offsets (0 leaves the index empty); each entry is {name string offset, kind, closed, precision,
// point count, points} and must lie inside the chunk. Everything is checked before the table is
// replaced: a damaged entry prints the reader's failure line naming the entry, the table is left
// as it was, and the answer is false.
bool Path_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);
// The chunk reader form, over the current game data image.
bool Path_Load(uint8_t* payload, size_t size, uint8_t* image);

// Replaces the table by its stream form: int32 tag 420 (or 800: each path record in its own zlib
// sub-stream), int32 count, then per index a boolean "present" and, when present, the name and the
// path record (CPathData::Restore). Another tag, a count the stream cannot hold or a damaged
// record answers false and leaves the table as it was.
bool Path_RestoreAll(CStream* stream);

int32_t Path_Count();
// In range and present.
bool Path_Exists(int32_t index);
// The record for an index in range (nullptr for an empty slot), nullptr outside.
CPathData* Path_Get(int32_t index);
// The name, "<undefined>" for an index without a path.
const char* Path_GetName(int32_t index);
// The first present path named exactly `name` (case-sensitive), -1 when none.
int32_t Path_Find(const char* name);

// Appends an index holding a new empty path named "__newpath<index>"; answers the index.
int32_t Path_Add();
// False for an index out of range or empty; else frees the path and its name.
bool Path_Delete(int32_t index);
// -1 unless the path exists; else a new index (as Path_Add) holding a copy of it.
int32_t Path_Duplicate(int32_t index);
// Copies the source path into the target index (an empty target slot gets a new path). False
// unless the source exists and the target is in range; a path assigned to itself reports
// "ERROR: Can not assign a path to itself!" as a run-time error (not fatal) and answers false.
bool Path_Assign(int32_t target, int32_t source);
