// The sprite table: sprites by index (ids are never renumbered; a deleted sprite leaves an empty
// slot), each with its name. Sprite_Exists, Sprite_Get and Sprite_Find are declared with the
// graphics services (Services/Graphics.h).
#pragma once

#include <cstdint>
#include <memory>

#include "Sprite/Sprite_Class.h"

class CImageReader;

// Reads the "SPRT" chunk [payload, payload + size) into a new table (replacing the old one only
// when the whole chunk is sound); false, with a failure line, for a damaged chunk.
bool Sprite_LoadChunk(CImageReader& reader, uint8_t* payload, size_t size);

int32_t Sprite_Count();
// "<undefined>" for a bad id or an empty slot.
const char* Sprite_GetName(int32_t index);
// Appends an empty sprite named "__newsprite" + its index; answers the index.
int32_t Sprite_AddEmpty();
// False for a bad id or an empty slot; else the slot becomes empty.
bool Sprite_Delete(int32_t index);
// A new sprite copied from an existing one (data-file frames are shared); -1 for a bad id, an
// empty slot, or a vector or skeleton source (which cannot be copied).
int32_t Sprite_Duplicate(int32_t index);
// Copies the source into the destination (a new sprite in an empty slot); false for a bad source,
// an empty source slot or a destination outside the table.
bool Sprite_Assign(int32_t destination, int32_t source);
// Frees the texture slots of every sprite's run-time frames.
void Sprite_FreeTextures();
// Deletes every sprite and name; count 0.
void Sprite_FreeTable();

// Puts a sprite at an index, growing the table with empty slots, replacing what was there, and
// names it "__newsprite" + index unless `name` is given. The table owns it; answers it (nullptr
// for a negative index). Tests lend sprites through it.
CSprite* Sprite_Install(int32_t index, std::unique_ptr<CSprite> sprite, const char* name = nullptr);
