// The in-memory file of the script file builtins, saved-game loading and file digests. The whole
// file is read at the open (the game folder asked first, then the save folder); reads and writes
// work on the bytes in memory, and a handle opened for writing writes all its bytes to the save
// folder at the close. Nothing reaches the disk before that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "LoadSave/LoadSaveContents.h"

struct LoadSaveFile {
    CLoadSaveContents contents;
    uint8_t textMode = 0;
    std::string fileName;  // the name as the game gave it; set only when opened for writing
    uint8_t write = 0;
};

// Opens `name`; the mode letters may stand anywhere: "t" text, "r" read, "w" write, "a" append
// (read, write, start at the end), "+" write. nullptr when reading finds nothing and the mode does
// not write, or when a writing mode names a file the save folder refuses. In text mode a leading
// UTF-8 signature is stepped over.
LoadSaveFile* LoadSave_fopen(const char* name, const char* mode);
// Writes a writing handle's bytes to its file in the save folder and frees the handle. False when
// that write failed; true otherwise (nullptr included).
bool LoadSave_fclose(LoadSaveFile* file);

int64_t LoadSave_ftell(const LoadSaveFile* file);
// Origin 0 (start), 1 (current) or 2 (end); another origin leaves the position. Answers it.
int64_t LoadSave_fseek(LoadSaveFile* file, int64_t offset, int origin);
// The position is at or past the end.
bool LoadSave_feof(const LoadSaveFile* file);
// At the end, or the byte at the position is a carriage return or line feed; nothing moves.
bool LoadSave_eoln(const LoadSaveFile* file);
// The next byte (0..255), moving past it; at or past the end the position still moves on by one
// and the answer is -1.
int LoadSave_fgetc(LoadSaveFile* file);
// Skips white space, then reads a number written as the C library's strtod reads it; answers the
// characters used (0, with *value 0, when no number stands there).
int LoadSave_ReadReal(LoadSaveFile* file, double* value);
// Up to elementSize * count bytes from the position; answers the number of bytes read.
size_t LoadSave_fread(void* bytes, size_t elementSize, size_t count, LoadSaveFile* file);
