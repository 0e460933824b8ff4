// The sprite table: sprites by index (ids are never renumbered; a deleted sprite leaves an empty
// slot), each with its name. Sprite_Exists, Sprite_Get and Sprite_Find are declared with the
// graphics services (Graphics/Graphics_Interface.h).
#pragma once

#include <cstdint>
#include <memory>

#include "Sprite/Sprite_Class.h"

class CImageReader;
class CStream;

// Reads the "SPRT" chunk [payload, payload + size) into a new table (replacing the old one only
// when the whole chunk is sound); false, with a failure line, for a damaged chunk.
bool Sprite_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);
// Replaces the whole table from its stream form: tag 400 or 800, a count, then per index a bool
// (the sprite exists) and, when set, a name and the sprite's stream form; with tag 800 each index
// is a zlib sub-stream of its own. False, with the table as it was, for another tag or any damage.
bool Sprite_LoadFromStream(CStream* stream);

int32_t Sprite_Count();
// "<undefined>" for a bad id or an empty slot.
const char* Sprite_GetName(int32_t index);
// Adds a sprite from an image file (PNG, from the save folder or else the program's folder) or
// a ".zks" vector file; -1, with the table as it was, when the file is missing or does not load.
// A web address ("http://", "https://") answers the new id at once; the sprite stays empty until
// the download completes (Sprite_Web.h).
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorigin, int32_t yorigin);
// The same keeping the file's alpha and keying out the bottom-left colour, without smoothing.
int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool preload, int32_t xorigin, int32_t yorigin);
// Reloads a sprite in place from a file (an empty slot gets a new sprite); false for an id
// outside the table, a missing file or one that does not load. A web address starts the
// download into the sprite and answers false.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorigin, int32_t yorigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool preload, int32_t xorigin,
                         int32_t yorigin);
// A sprite cut from 32-bit pixels (0xAARRGGBB, alpha kept); -1 when they make no frame.
int32_t Sprite_AddFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                             bool smooth, int32_t xorigin, int32_t yorigin);
// Appends an empty sprite named "__newsprite" + its index; answers the index.
int32_t Sprite_AddEmpty();
// False for a bad id or an empty slot; else the slot becomes empty.
bool Sprite_Delete(int32_t index);
// A new sprite copied from an existing one with frames of its own (data-file frames are read
// back from their pages, and shared only when that fails); -1 for a bad id, an empty slot, or a
// vector or skeleton source (which cannot be copied).
int32_t Sprite_Duplicate(int32_t index);
// The sprite at an index of the table, a new empty one (named "__newsprite" + index) in an empty
// slot; nullptr outside the table.
CSprite* Sprite_GetOrCreate(int32_t index);
// Copies the source into the destination (a new sprite in an empty slot); false for a bad source,
// an empty source slot or a destination outside the table.
bool Sprite_Assign(int32_t destination, int32_t source);
// Frees the texture slots of every sprite's run-time frames.
void Sprite_FreeTextures();
// Removes the last sprite of the table (a failed add).
void Sprite_RemoveLast();
// Deletes every sprite and name; count 0.
void Sprite_FreeTable();

// Puts a sprite at an index, growing the table with empty slots, replacing what was there, and
// names it "__newsprite" + index unless `name` is given. The table owns it; answers it (nullptr
// for a negative index). Tests lend sprites through it.
CSprite* Sprite_Install(int32_t index, std::unique_ptr<CSprite> sprite, const char* name = nullptr);
