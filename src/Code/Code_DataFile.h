// The code pieces of the loaded game: the entries of the "CODE" chunk in the game data image and,
// when the debug-information file was read, its line tables ("DBGI") and source texts ("SCPT").
// The loader hands in (pointer, length) spans it has checked; every offset and count read from
// them is checked again against its file before anything is used. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// One code id's pieces, all inside the loaded files; nullptr / 0 for what is absent or invalid.
struct CodeEntryView {
    const char* name;
    uint8_t* bytecode;
    int32_t bytecodeSize;  // bytes, a multiple of 4
    uint8_t* lineTable;
    int32_t lineTableSize;  // bytes: 4 times the record's word count
    const char* source;
};

// A little-endian u32 at any alignment.
inline uint32_t Code_ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The zero-terminated text at `offset` of a file of `size` bytes; nullptr for offset 0, an offset
// outside the file or a text without its terminator inside the file.
const char* Code_FileText(const uint8_t* file, size_t size, uint32_t offset);
// Whether [at, at + length) lies inside the file.
bool Code_SpanInside(const uint8_t* file, size_t size, const uint8_t* at, size_t length);

// The game data image that code offsets are counted from; kept for the run by the loader.
void Code_SetGameImage(uint8_t* image, size_t size);
// The registered game image and its size (nullptr and 0 before one is set).
uint8_t* Code_GameImage();
size_t Code_GameImageSize();
// The "CODE" payload: u32 n, then n u32 offsets. It must lie inside the game image and hold its
// whole list; otherwise it is refused with a console line and false. Accepted, it marks that the
// game brings bytecode.
bool Code_SetCodeChunk(uint8_t* payload, size_t size);
// The debug-information file and its "DBGI" and "SCPT" payloads (same form: u32 n, n u32 offsets
// into that file), each refused as above when it does not fit.
void Code_SetDebugImage(uint8_t* image, size_t size);
bool Code_SetDebugLines(uint8_t* payload, size_t size);
bool Code_SetDebugSources(uint8_t* payload, size_t size);
// Forgets every image and chunk (shutdown, or before another game is read).
void Code_ResetDataFile();

// Whether the game brings bytecode (a "CODE" chunk was accepted).
bool Code_HasBytecode();
// Number of "CODE" entries (0 without the chunk).
int32_t Code_EntryCount();
// The pieces of code id `id`. False (view cleared) for an id outside 0..n-1, an absent entry
// (offset 0), or an entry whose header or bytecode does not fit the image (a console line names
// it). A damaged or missing name, line table or source is left out on its own.
bool Code_GetEntry(int32_t id, CodeEntryView* view);
// The text at an offset of the game image (see Code_FileText).
const char* Code_ImageText(uint32_t offset);
