// The background table: backgrounds by id with their names. Ids are never renumbered and deleted
// ids are not reused. Background_Exists, Background_Get and Background_Find are declared with the
// graphics services (Graphics/Graphics_Interface.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Background/Background_Class.h"

class CImageReader;

// Reads the "BGND" chunk into a new table (replacing the old one only when the whole chunk is
// sound); false, with a failure line, for a damaged chunk.
bool Background_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);

int32_t Background_Count();
// "<undefined>" for an id that names no background.
const char* Background_GetName(int32_t index);
// Appends an empty background named "__newbackground" + its id; answers the id.
int32_t Background_AddEmpty();
// From a PNG, JPEG or GIF file; -1 (table unchanged) when it is missing or does not decode. A web address answers the
// new id at once; the background stays empty until the download completes (Background_Web.h).
int32_t Background_Add(const char* name, bool transparent, bool smooth, bool preload);
// Reloads in place (a null record is created first); false for an id out of range or a file that
// is missing or not PNG. A web address starts the download into the background and answers false.
bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload);
// Local files only, the file's alpha kept and the bottom-left colour keyed out.
int32_t Background_AddAlpha(const char* name, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload);
bool Background_Delete(int32_t index);
// A run-time copy with its own bitmap; -1 for an id that names no background.
int32_t Background_Duplicate(int32_t index);
bool Background_Assign(int32_t destination, int32_t source);
void Background_FreeTextures();
// Deletes every record and name; count 0.
void Background_FreeAll();
