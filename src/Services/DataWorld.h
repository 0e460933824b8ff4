// What the rest of the engine uses of the builtin library of data and world functions: the
// registration of its builtin families, the data-structure id tables, file helpers, the UTF-8
// helpers and the comparison epsilon. That library owns all of it.
#pragma once

#include <cstdint>

class CDS_Map;
class CDS_Stack;
class CDS_Queue;
class CDS_Priority;
class CDS_Grid;

// Installs the bounds-checked (true) or unchecked grid accessors.
void SetGridAccessMode(bool checked);
// The mode last set; checked until set otherwise.
bool GridAccessChecked();

// Closes every open binary file (shutdown).
void File_CloseAll();
// Creates the folder part of `path` (up to its last "\" or "/") with its missing parents;
// nothing for a path without a folder part or longer than 2047 characters.
void File_CreateDirectoryFor(const char* path);

// Builtin families, registered in this order during the builtin table's start-up.
void InitGameFunctions();
void InitMathFunctions();
void InitActionFunctions();
void InitFileFunctions();
void InitParticleFunctions();
void InitMiscFunctions();
void InitDataStructureFunctions();
void InitPhysicsFunctions();

// UTF-8 text, code points up to U+FFFF.
// Well-formed 1- to 3-byte sequences decode to their code point (encoded surrogates included, as
// 16-bit texts may hold them). Everything else decodes to
// kUtf8Replacement: a byte that cannot start a sequence (0x80..0xBF, 0xF8..0xFF) consumes itself;
// a sequence cut short by a byte that does not continue it (the terminating zero included)
// consumes its lead and the continuation bytes it had, never the breaking byte; an overlong
// sequence and a whole 4-byte sequence (above U+FFFF) consume all their bytes. No read passes the
// terminating zero.
constexpr uint32_t kUtf8Replacement = 0xFFFD;
// Most bytes Utf8PutCodepoint writes.
constexpr int32_t kUtf8MaxPutBytes = 3;
// Number of code points; 0 for nullptr.
int32_t Utf8Length(const char* text);
// Decodes the code point at the cursor and advances past it; at the terminating zero it answers
// 0 and leaves the cursor there.
uint32_t Utf8NextCodepoint(const char** cursor);
inline uint32_t Utf8NextCodepoint(char** cursor)
{
    return Utf8NextCodepoint(const_cast<const char**>(cursor));
}
// Writes the low 16 bits of the code point as 1 to 3 bytes (no terminating zero) and advances.
void Utf8PutCodepoint(char** cursor, uint32_t codepoint);
// Compares two texts code point by code point: at the first difference, or at the end of either,
// the code point of a minus that of b (0 when equal). nullptr counts as the empty text.
int32_t Utf8Compare(const char* a, const char* b);
// The same over at most n code points: 0 when the first n code points are equal.
int32_t Utf8CompareN(const char* a, const char* b, int32_t n);

// The comparison epsilon of real comparisons, 0.00001 at start.
double Math_GetEpsilon();
// False (and unchanged) unless 0 <= value < 1.
bool Math_SetEpsilon(double value);

// Container arrays of the script data structures and their entry counts; an entry may be null.
CDS_Stack** Ds_StackPool(int32_t* count);
CDS_Queue** Ds_QueuePool(int32_t* count);
CDS_Priority** Ds_PriorityPool(int32_t* count);
CDS_Grid** Ds_GridPool(int32_t* count);

// The ds_map id table. Every operation holds the table's lock, so HTTP worker threads may reserve
// and fill entries while the main thread uses it.
// Reserves an index (the first free entry, else a new one) for a map the caller stores next;
// -1 when the table is full.
int32_t Ds_MapNewIndex();
// Stores a map in an entry reserved by Ds_MapNewIndex; false (nothing stored) otherwise.
bool Ds_MapStore(int32_t index, CDS_Map* map);
// The map of an id; nullptr for an id outside the table, an empty or a reserved entry.
CDS_Map* Ds_MapGet(int32_t index);
// Empties an entry (dropping a reservation) and hands back the map it held for the caller to
// destroy; nullptr when there was none.
CDS_Map* Ds_MapRelease(int32_t index);
// Entries in use so far, empty ones included: ids are 0 .. count - 1.
int32_t Ds_MapCount();
